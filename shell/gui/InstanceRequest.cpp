/*
 * Splits a request line into name and argument, and converts a path to and from its
 * percent-encoded form.
 */
#include "shell/gui/InstanceRequest.h"

namespace tervan {

TRequestLine ParseRequestLine(const QByteArray& line) {
    const QByteArray trimmed = line.trimmed();
    const qsizetype space = trimmed.indexOf(' ');
    if (space < 0)
        return {trimmed, {}};
    return {trimmed.left(space), trimmed.mid(space + 1)};
}

QByteArray OpenRequestLine(const std::string& path) {
    // Encoding turns a space into %20, so the path "a b" travels as "open a%20b".
    return "open " + QByteArray::fromStdString(path).toPercentEncoding("/");
}

std::string OpenRequestPath(const QByteArray& argument) {
    return QByteArray::fromPercentEncoding(argument).toStdString();
}

} // namespace tervan
