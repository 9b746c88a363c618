#pragma once

#include <QByteArray>

#include <string>

namespace tervan {

// The lines of the single-instance protocol (SingleInstance.h), apart from
// the socket so that the parsing can be tested and fuzzed on its own.

// A request line split into its name and its argument: the text before the
// first space and the rest after it, of the line with the white space at
// both ends removed.
struct TRequestLine {
    QByteArray Name;
    QByteArray Argument;
};
TRequestLine ParseRequestLine(const QByteArray& line);

// "open " and the path percent-encoded (RFC 3986, "/" kept as it is), so that
// any name, line breaks included, fits on one line.
QByteArray OpenRequestLine(const std::string& path);
// The path of an "open" request's argument: decoded, so that a plain path
// without "%" reads as itself.
std::string OpenRequestPath(const QByteArray& argument);

} // namespace tervan
