#pragma once
// The program's errors. Each carries the exact text the user is shown in the
// error report; the texts are French whatever the interface language.
#include <stdexcept>
#include <string>

namespace tolvara {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Floating-point faults, raised at the operation that fails.
class EMathError : public Error {
public:
    using Error::Error;
};
class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Opération en virgule flottante incorrecte") {}
};
class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Division par zéro en virgule flottante") {}
};
class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Débordement en virgule flottante") {}
};

// A file that could not be opened: the quoted full name, then the system's reason.
class EFOpenError : public Error {
public:
    EFOpenError(const std::string& fileName, const std::string& reason)
        : Error("Impossible d'ouvrir le fichier \"" + fileName + "\". " + reason) {}
};

// A file that could not be created or written: the quoted full name, then the
// system's reason.
class EFCreateError : public Error {
public:
    EFCreateError(const std::string& fileName, const std::string& reason)
        : Error("Impossible de créer le fichier \"" + fileName + "\". " + reason) {}
};

// A fatal decoder error, with libjpeg's message number.
class EJpegError : public Error {
public:
    explicit EJpegError(int messageCode)
        : Error("Erreur JPEG #" + std::to_string(messageCode)), code(messageCode) {}
    int code;
};

// A PNG or TIFF file its decoder refused, with the decoder's own message.
class EPngError : public Error {
public:
    explicit EPngError(const std::string& message) : Error("Erreur PNG : " + message) {}
};
class ETiffError : public Error {
public:
    explicit ETiffError(const std::string& message) : Error("Erreur TIFF : " + message) {}
};

// A picture too large for the memory the machine has.
class EOutOfMemory : public Error {
public:
    EOutOfMemory() : Error("Mémoire insuffisante") {}
};

}  // namespace tolvara
