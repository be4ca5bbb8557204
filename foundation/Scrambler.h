#pragma once

#include <QString>

namespace orv {

// Passwords are kept scrambled with a one-byte key and written as comma-terminated
// decimal character codes. It only hides them from casual reading.
QString scramble(const QString& text, quint8 key);
QString encodecharcodes(const QString& text);
// Throws ConversionError when a piece before a comma is not a decimal number.
QString decodecharcodes(const QString& text);

// The stored form of a password, and back.
QString storedpassword(const QString& plain, quint8 key);
QString plainpassword(const QString& stored, quint8 key);

} // namespace orv
