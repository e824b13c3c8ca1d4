#pragma once
// What the general settings forms ask of subsystems that sit above the session: the deposit
// picker and the deposit names (articles), and the payment-terms form (vouchers). Each subsystem
// registers its part at start-up; an entry left empty tells the user that the function is not
// available yet, except the deposit names, which are read here when nobody provides them.

#include "foundation/kzconjcodigos.h"
#include "foundation/mensajes.h"

#include <QString>
#include <functional>

struct TServiciosCondiciones
{
    // The deposit picker: caption, maintenance mode, deposit id in/out -> modal result. The id
    // is only meaningful when the result is Ok.
    std::function<TModalResult(const QString &titulo, bool modoABM, int &idDeposito)>
        MostrarDepositos;
    // Code and name of a deposit (each left empty when not found).
    std::function<void(int idDeposito, QString &codigo, QString &nombre)> GetCodigoNombreDeposito;
    // The payment-terms form in maintenance mode for those kinds of terms.
    std::function<void(const SetOfByte &tipos)> MostrarCondicionesPago;
};

// Installs the services; returns the ones they replace.
TServiciosCondiciones FijarServiciosCondiciones(TServiciosCondiciones servicios);

// Callers' forms. Without the picker: "Disponible próximamente." and Cancel.
TModalResult ServicioMostrarDepositos(const QString &titulo, bool modoABM, int &idDeposito);
// Id 0 leaves both texts as they are; otherwise both are emptied first.
void ServicioGetCodigoNombreDeposito(int idDeposito, QString &codigo, QString &nombre);
// Without the form: "Disponible próximamente."
void ServicioMostrarCondicionesPago(const SetOfByte &tipos);
