#pragma once

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

#include <QString>

#include <exception>
#include <stdexcept>

namespace platform::com {

// Rich error information of the calling thread. A caller and every loaded library share it,
// because it lives on the thread object of the one Qt core they all link.
struct ErrorInfo
{
    QString description;
    QString source; // the ProgID of the class that failed
    Guid iid; // the interface whose member failed
};

void SetErrorInfo(const ErrorInfo &info);
void ClearErrorInfo();
// Hands out and clears the thread's error information; false when there is none.
bool GetErrorInfo(ErrorInfo *info);

// An error that carries its own status code (an operating-system or component error).
class ComError : public std::runtime_error
{
public:
    ComError(HRESULT code, const QString &message)
        : std::runtime_error(message.toStdString())
        , m_code(code)
    { }
    HRESULT code() const { return m_code; }

private:
    HRESULT m_code;
};

// Runs a member body and turns whatever it raises into a failure status with error
// information, so that no exception ever crosses the component boundary.
template <typename F> HRESULT guardedCall(const QString &source, const Guid &iid, F &&body) noexcept
{
    auto fail = [&](HRESULT hr, const QString &message) {
        SetErrorInfo(ErrorInfo { message, source, iid });
        return hr;
    };
    try {
        body();
        return S_OK;
    } catch (const ComError &e) {
        return fail(e.code() < 0 ? e.code() : E_UNEXPECTED, QString::fromStdString(e.what()));
    } catch (const std::exception &e) {
        return fail(E_UNEXPECTED, QString::fromStdString(e.what()));
    } catch (...) {
        return fail(E_UNEXPECTED, QStringLiteral("Error inesperado"));
    }
}

} // namespace platform::com
