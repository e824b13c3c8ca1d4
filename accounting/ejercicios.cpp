/*
 * Validates fiscal years and the structure of account codes, and saves edited accounting settings.
 * Saving compares the settings as the form read them with the edited ones, turns the differences
 * into a list of columns with their binders, and writes just those columns under a lock on the
 * settings row. The checks that need no database come first, and those on the next entry number
 * wait until the lock is held. Refusals are explained in motivo, and after a successful commit the
 * shared settings are read again.
 */
#include "accounting/ejercicios.h"

#include "accounting/cuentascontables.h"
#include "foundation/dtmod.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"

#include <QDate>
#include <QRegularExpression>
#include <functional>
#include <tuple>
#include <vector>

// Turns a year into its first and last day: " 2024 " gives 1/1/2024 and 31/12/2024. On failure
// desde and hasta are left untouched.
bool FechasDePeriodo(const QString &periodo, TDateTime &desde, TDateTime &hasta)
{
    static const QRegularExpression anio(QStringLiteral("^[0-9]{4}$"));
    const QString t = periodo.trimmed();
    // The pattern lets "0000" through, but there is no year 0 in QDate, so it is refused
    // separately.
    if (!anio.match(t).hasMatch() || t.toInt() == 0)
        return false;
    desde = QDateAFecha(QDate(t.toInt(), 1, 1));
    hasta = QDateAFecha(QDate(t.toInt(), 12, 31));
    return true;
}

bool ValidarEjercicio(const QString &periodo, TDateTime desde, TDateTime hasta, QString &motivo)
{
    // The dates derived from the period are discarded; the call only checks its format. A year
    // need not match the calendar: period 2024 with 1/7/2023 to 30/6/2024 is accepted.
    TDateTime d = 0, h = 0;
    if (!FechasDePeriodo(periodo, d, h)) {
        motivo = QStringLiteral("El Período del Ejercicio debe ser un año de cuatro dígitos.");
        return false;
    }
    if (EsFechaVacia(desde) || EsFechaVacia(hasta)) {
        motivo = QStringLiteral("Debe indicar las fechas inicial y de cierre del Ejercicio.");
        return false;
    }
    // Compared as days, so a year that opens and closes on the same date is valid whatever the
    // times.
    if (FechaAQDate(hasta) < FechaAQDate(desde)) {
        motivo = QStringLiteral("La fecha de cierre del Ejercicio no puede ser anterior a la "
                                "fecha inicial.");
        return false;
    }
    return true;
}

// Checks that the levels in use add up to the digits of the mask. With the defaults, five levels
// of 1, 1, 1, 2 and 3 make 8, and "#.#.#/##/###" has 8 '#'. Lengths stored beyond CantidadNiveles
// are not looked at.
bool ValidarNivelesContab(const TRContabDatos &d, QString &motivo)
{
    if (d.CantidadNiveles < 4 || d.CantidadNiveles > TRContabDatos::MaxNiveles) {
        motivo = QStringLiteral("La cantidad de niveles debe estar entre 4 y 7.");
        return false;
    }
    int suma = 0;
    for (int n = 0; n < d.CantidadNiveles; ++n) {
        // The first two levels take at most 2 digits, the others up to 6.
        const int maximo = n < 2 ? 2 : 6;
        if (d.LargoNivel[n] < 1 || d.LargoNivel[n] > maximo) {
            motivo = QStringLiteral("La longitud del nivel %1 debe estar entre 1 y %2.")
                         .arg(n + 1)
                         .arg(maximo);
            return false;
        }
        suma += d.LargoNivel[n];
    }
    const int digitos = LargoCodigoCuenta(d);
    if (suma != digitos) {
        motivo = QStringLiteral("Las longitudes de los niveles suman %1 dígitos y el Formato de "
                                "las Cuentas tiene %2.")
                     .arg(suma)
                     .arg(digitos);
        return false;
    }
    return true;
}

namespace {

// One column to write: its name (ours) and how its value is bound.
struct TColumnaCambiada
{
    QString nombre;
    std::function<void(platform::Param &)> valor;
};

// For references to accounts: id 0 means no account and is stored as NULL, not as a 0 that points
// to no row.
void idONulo(platform::Param &p, qint64 id)
{
    if (id == 0)
        p.setNull();
    else
        p.setAsInteger(id);
}

// Lists the columns whose value differs between a (as read) and b (as edited), each with a
// function that binds the new value. A field added to TRContabDatos must be added here too, or its
// edits are never saved.
std::vector<TColumnaCambiada> columnasCambiadas(const TRContabDatos &a, const TRContabDatos &b)
{
    std::vector<TColumnaCambiada> c;
    // The whole-number columns, each with its value before and after.
    std::vector<std::tuple<QString, qint64, qint64>> enteros;
    enteros.emplace_back(QStringLiteral("PCCantidadNiveles"), a.CantidadNiveles, b.CantidadNiveles);
    for (int n = 0; n < TRContabDatos::MaxNiveles; ++n)
        enteros.emplace_back(
            QStringLiteral("PCLargoNivel%1").arg(n + 1), a.LargoNivel[n], b.LargoNivel[n]);
    enteros.emplace_back(
        QStringLiteral("Id_EjercicioActivo"), a.IdEjercicioActivo, b.IdEjercicioActivo);
    enteros.emplace_back(QStringLiteral("ProxNroAsiento"), a.ProxNroAsiento, b.ProxNroAsiento);
    enteros.emplace_back(
        QStringLiteral("GeneraAsientosAuto"), a.GeneraAsientosAuto, b.GeneraAsientosAuto);
    enteros.emplace_back(QStringLiteral("PreguntaImputacionCtaNuevoObjeto"),
        a.PreguntaImputacionCtaNuevoObjeto, b.PreguntaImputacionCtaNuevoObjeto);
    // The value is copied into the lambda because the binder runs later, from GrabarContabDatos,
    // when the local vector enteros no longer exists.
    for (const auto &[nombre, va, vb] : enteros)
        if (va != vb)
            c.push_back({ nombre, [v = vb](platform::Param &p) { p.setAsInteger(v); } });
    if (a.MaskCuenta != b.MaskCuenta)
        c.push_back({ QStringLiteral("MaskCuenta"),
            [m = b.MaskCuenta](platform::Param &p) { p.setAsString(m); } });
    for (const auto &[nombre, va, vb] : { std::tuple { QStringLiteral("Id_CtaDefCptosCompra"),
                                              a.IdCtaDefCptosCompra, b.IdCtaDefCptosCompra },
             std::tuple { QStringLiteral("Id_CtaDefCptosVenta"), a.IdCtaDefCptosVenta,
                 b.IdCtaDefCptosVenta } })
        if (va != vb)
            c.push_back({ nombre, [id = vb](platform::Param &p) { idONulo(p, id); } });
    return c;
}

// Looks at all seven lengths, so changing one beyond CantidadNiveles also counts as a change of
// structure and triggers the validation.
bool cambiaEstructura(const TRContabDatos &a, const TRContabDatos &b)
{
    if (a.CantidadNiveles != b.CantidadNiveles || a.MaskCuenta != b.MaskCuenta)
        return true;
    for (int n = 0; n < TRContabDatos::MaxNiveles; ++n)
        if (a.LargoNivel[n] != b.LargoNivel[n])
            return true;
    return false;
}

} // namespace

// leido must be the settings exactly as the form received them, since it decides both which
// columns are written and whether another workstation moved the number meanwhile. Returns true at
// once, without touching the database, when nothing changed.
bool GrabarContabDatos(const TRContabDatos &leido, const TRContabDatos &editado, QString &motivo)
{
    motivo.clear();
    const std::vector<TColumnaCambiada> cambios = columnasCambiadas(leido, editado);
    if (cambios.empty())
        return true;
    // Validated only when the structure changes, so a stored structure that would not pass does
    // not prevent saving, say, a default account.
    if (cambiaEstructura(leido, editado) && !ValidarNivelesContab(editado, motivo))
        return false;
    if (!DtModConectado() || leido.IdContabDato == 0) {
        motivo = QStringLiteral("No se encuentra la configuración contable de la entidad.");
        return false;
    }
    try {
        TUnidadContab unidad;
        // Locks the row before the number is checked, so whoever numbers entries through the same
        // lock cannot advance it between the check and the update.
        auto fila = TomarContabDatos(leido.IdContabDato);
        if (fila->isEmpty()) {
            motivo = QStringLiteral("No se encuentra la configuración contable de la entidad.");
            return false;
        }
        if (leido.ProxNroAsiento != editado.ProxNroAsiento) {
            const qint64 actual = EnteroCampo(*fila, "ProxNroAsiento");
            // There is no filter on Estado, so entries marked deleted count too and their numbers
            // are not given out again.
            auto ultimo
                = LeerDtMod({ QStringLiteral("SELECT MAX(NroAsiento) AS Nro"),
                                QStringLiteral("FROM ContabAsientos WHERE (Id_Entidad = :ent)") },
                    QStringLiteral("ent"), leido.IdEntidad);
            const qint64 maximo = EnteroCampo(*ultimo, "Nro");
            // The next number must exceed the highest one recorded: with 12 as the maximum, 13 is
            // the lowest accepted.
            if (editado.ProxNroAsiento <= maximo) {
                motivo = QStringLiteral("El Próximo Nro. de Asiento debe ser mayor que %1, el "
                                        "último número registrado.")
                             .arg(maximo);
                return false;
            }
            // Another workstation took numbers since the form read the row.
            if (actual != leido.ProxNroAsiento && editado.ProxNroAsiento < actual) {
                motivo = QStringLiteral("Otro puesto avanzó el Próximo Nro. de Asiento a %1: no "
                                        "puede ser menor.")
                             .arg(actual);
                return false;
            }
        }
        QStringList asignaciones;
        for (size_t i = 0; i < cambios.size(); ++i)
            asignaciones << QStringLiteral("%1 = :v%2").arg(cambios[i].nombre).arg(i);
        // Untouched columns stay out of the UPDATE, so a change another workstation made to one of
        // them survives. Two changes give "SET PCCantidadNiveles = :v0, MaskCuenta = :v1"; the
        // names can go into the text because they come from the literals in columnasCambiadas.
        EjecutarEnUnidad(
            { QStringLiteral("UPDATE ContabDatos SET ") + asignaciones.join(QStringLiteral(", ")),
                QStringLiteral("WHERE (Id_ContabDato = :id)") },
            [&](platform::Query &q) {
                // The index ties each value to its placeholder, so this loop must go through
                // cambios in the same order as the one that built the assignments.
                for (size_t i = 0; i < cambios.size(); ++i)
                    cambios[i].valor(q.paramByName(QStringLiteral("v%1").arg(i)));
                q.paramByName(QStringLiteral("id")).setAsInteger(leido.IdContabDato);
            });
        if (!unidad.commit()) {
            motivo = QStringLiteral("No se pudo grabar la configuración contable: ")
                + unidad.errorText();
            return false;
        }
    } catch (const platform::DatabaseError &e) {
        motivo = QStringLiteral("No se pudo grabar la configuración contable: ") + e.message();
        return false;
    }
    // The rest of the subsystem reads the settings as stored now.
    AbrirContabDatos(false);
    return true;
}
