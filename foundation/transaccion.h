#pragma once
// A unit of work without table locks on the main data module's connection (platform::UnitOfWork):
// inside another unit (a TBloqueoTablas, another TTransaccion) it joins it; the work is rolled
// back unless confirmed, and only the outermost unit commits.

#include "platform/db/unitofwork.h"

#include <QString>
#include <functional>

class TTransaccion
{
public:
    // Begins (or joins) the unit; abierta() tells whether it did. DtMod must exist.
    TTransaccion();
    // Rolls back the whole unit when this part was not confirmed.
    ~TTransaccion();
    TTransaccion(const TTransaccion &) = delete;
    TTransaccion &operator=(const TTransaccion &) = delete;

    bool abierta() const { return m_unidad.isActive(); }
    // Ends this part: the outermost commits. False when the unit never began, failed (it is then
    // rolled back) or the server refused the commit.
    bool confirmar();
    // Why the unit could not begin or failed.
    QString ultimoError() const { return m_unidad.errorText(); }

private:
    platform::UnitOfWork m_unidad;
};

// Runs a write of a money store in the unit of work open on the main connection, or in a READ
// COMMITTED one of its own, so that a standalone call is all or nothing too. Inside a caller's
// unit any refusal reaches the caller, whose unit rolls back, and the answer is true. Outside
// one the own unit is rolled back first; then a server error is shown as alGuardar followed by
// the server's text (nothing is shown when alGuardar is empty), an EKzError as its message, and
// the answer is false.
bool EscribirEnUnidadDeTrabajo(const std::function<void()> &escribir, const QString &alGuardar);
