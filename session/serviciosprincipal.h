#pragma once
// What the start-up and the main window ask of subsystems that sit above the session (articles,
// invoicing, operations, reports). Each provides its part in its registration; the fallback
// beside each hook is what happens while the subsystem is not there.

#include "platform/hook.h"
#include "session/comandosmenu.h"

#include <QString>
#include <QtGlobal>

struct TServiciosPrincipal
{
    // Creates the entity's article set "Todos los Artículos" when it is missing. Fallback: nothing.
    platform::Hook<void(qint64 idEntidad)> CrearConjuntoTodosLosArticulos { [](qint64) {} };
    // The invoicing screen is open (and showing); closing it. Fallback: not open.
    platform::Hook<bool()> FacturadorAbierto { [] { return false; } };
    platform::Hook<void()> CerrarFacturador { [] {} };
    // The user's calendar events (flag as the calendar wants it). Fallback: nothing.
    platform::Hook<void(bool)> CargarEventosCalendario { [](bool) {} };
    // Singular and plural name of a company class ("V": sellers). Fallback: empty, which leaves
    // the captions alone.
    platform::Hook<QString(const QString &clase)> NombreClaseEmpresa { [](const QString &) {
        return QString();
    } };
    platform::Hook<QString(const QString &clase)> NombrePluralClaseEmpresa { [](const QString &) {
        return QString();
    } };
    // The dashboard chain behind F12 and its button. Fallback: "Disponible próximamente."
    platform::Hook<void()> MostrarDashboard { MostrarDisponibleProximamente };
    // The appointments agenda, opened by itself at a session's first activation. Fallback: nothing
    // (the menu item of the agenda is a command registered with FijarComandoMenu).
    platform::Hook<void()> MostrarAgendaTurnos { [] {} };
    // What the subsystems must tell the user when the main window is ready (fiscal documents
    // printed and not stored). Fallback: nothing.
    platform::Hook<void()> AvisosAlIniciar { [] {} };
};

TServiciosPrincipal &ServiciosPrincipal();
