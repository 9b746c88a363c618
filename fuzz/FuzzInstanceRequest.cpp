// Feeds arbitrary bytes to the single-instance request parser, cut into lines
// as the server reads them. A name never holds a space and the name and
// argument give back the trimmed line; an "open" request made for any path,
// line breaks and "%" included, is one line whose argument decodes to that
// path.

#include "fuzz/FuzzSupport.h"
#include "shell/gui/InstanceRequest.h"

#include <QList>

#include <cstddef>
#include <cstdint>
#include <string>

using tervan::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QByteArray& line : input.split('\n')) {
        const tervan::TRequestLine request = tervan::ParseRequestLine(line);
        Check(!request.Name.contains(' '), "a request name holds a space");
        const QByteArray trimmed = line.trimmed();
        Check(trimmed.size() == request.Name.size() ||
                  trimmed == request.Name + ' ' + request.Argument,
              "name and argument do not give back the line");
        (void)tervan::OpenRequestPath(request.Argument);

        const std::string path = line.toStdString();
        const QByteArray open = tervan::OpenRequestLine(path);
        Check(!open.contains('\n') && !open.contains('\r'), "an open request spans lines");
        const tervan::TRequestLine parsed = tervan::ParseRequestLine(open);
        Check(parsed.Name == "open", "an open request lost its name");
        Check(tervan::OpenRequestPath(parsed.Argument) == path,
              "an open request does not give back its path");
    }
    return 0;
}
