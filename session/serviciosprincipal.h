#pragma once
// What the start-up and the main window ask of subsystems that sit above the session (articles,
// invoicing, operations, reports). Each registers its part at start-up; an empty entry means the
// subsystem is not there yet and the step is skipped (or answers "no").

#include <QString>
#include <QtGlobal>
#include <functional>

struct TServiciosPrincipal
{
    // Creates the entity's article set "Todos los Artículos" when it is missing.
    std::function<void(qint64 idEntidad)> CrearConjuntoTodosLosArticulos;
    // The invoicing screen is open (and showing); closing it.
    std::function<bool()> FacturadorAbierto;
    std::function<void()> CerrarFacturador;
    // The user's calendar events (flag as the calendar wants it).
    std::function<void(bool)> CargarEventosCalendario;
    // Singular and plural name of a company class ("V": sellers); empty leaves captions alone.
    std::function<QString(const QString &clase)> NombreClaseEmpresa;
    std::function<QString(const QString &clase)> NombrePluralClaseEmpresa;
    // The dashboard chain behind F12 and its button.
    std::function<void()> MostrarDashboard;
    // The appointments agenda, opened when the window is activated.
    std::function<void()> MostrarAgendaTurnos;
};

// Installs the services; returns the ones they replace.
TServiciosPrincipal FijarServiciosPrincipal(TServiciosPrincipal servicios);
const TServiciosPrincipal &ServiciosPrincipal();
