#pragma once
// What the general settings forms ask of subsystems that sit above the session: the deposit
// picker and the deposit names (articles), and the payment-terms form (vouchers). Each subsystem
// provides its part in its registration; the fallbacks say the function is not available yet,
// except the deposit names, which are read here while nobody provides them.

#include "foundation/kzconjcodigos.h"
#include "foundation/mensajes.h"
#include "platform/hook.h"

#include <QString>

namespace detail {
// "Disponible próximamente."
void servicioNoDisponible();
void leerCodigoNombreDeposito(int idDeposito, QString &codigo, QString &nombre);
} // namespace detail

struct TServiciosCondiciones
{
    // The deposit picker: caption, maintenance mode, deposit id in/out -> modal result. The id
    // is only meaningful when the result is Ok.
    platform::Hook<TModalResult(const QString &titulo, bool modoABM, int &idDeposito)>
        MostrarDepositos { [](const QString &, bool, int &) {
            detail::servicioNoDisponible();
            return QMessageBox::Cancel;
        } };
    // Code and name of a deposit: id 0 leaves both texts as they are; otherwise each is emptied
    // when not found.
    platform::Hook<void(int idDeposito, QString &codigo, QString &nombre)> GetCodigoNombreDeposito {
        detail::leerCodigoNombreDeposito
    };
    // The payment-terms form in maintenance mode for those kinds of terms.
    platform::Hook<void(const SetOfByte &tipos)> MostrarCondicionesPago { [](const SetOfByte &) {
        detail::servicioNoDisponible();
    } };
};

TServiciosCondiciones &ServiciosCondiciones();
