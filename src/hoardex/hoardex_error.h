#pragma once
// Errors of the record store. HoardexError is the engine's own error; the other kinds
// mirror the plain range, argument, type and format errors that reads and checks raise.

#include <QString>
#include <stdexcept>

namespace hoardex {

class HoardexException : public std::runtime_error
{
public:
    explicit HoardexException(const QString &text)
        : std::runtime_error(text.toStdString()), _text(text) {}
    // The text form of the error, as callers compare it.
    QString text() const { return _text; }

private:
    QString _text;
};

// Text form: "HoardexError: " + message.
class HoardexError : public HoardexException
{
public:
    explicit HoardexError(const QString &message)
        : HoardexException(QStringLiteral("HoardexError: ") + message), _message(message) {}
    QString message() const { return _message; }

private:
    QString _message;
};

class HoardexRangeError : public HoardexException
{
public:
    using HoardexException::HoardexException;
};

class HoardexArgumentError : public HoardexException
{
public:
    using HoardexException::HoardexException;
};

class HoardexTypeError : public HoardexException
{
public:
    using HoardexException::HoardexException;
};

class HoardexFormatError : public HoardexException
{
public:
    using HoardexException::HoardexException;
};

// File-system failures (open, read, write, sync, lock, rename, delete).
class HoardexFileError : public HoardexException
{
public:
    using HoardexException::HoardexException;
};

} // namespace hoardex
