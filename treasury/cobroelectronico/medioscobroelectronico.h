#pragma once
// Electronic collection means: each outside channel (a bank's direct debit, a payment network's
// coupons) the firm has a contract with, with its assigned number, output folder, FTP account
// and the number of its next batch.

#include "foundation/kzfechas.h"
#include "foundation/registrocolumnas.h"
#include "session/usuarios.h"

#include <QString>
#include <span>

// The outside entities files are built for.
constexpr int kEntidadRapipago = 4; // payment coupons
constexpr int kEntidadCredicoop = 6; // direct-debit file

constexpr quint8 kMetodoDebitoAutomatico = 1;
constexpr quint8 kMetodoCupon = 2;

struct TRMedioCobroElect
{
    qint32 IdMcElectronico = 0;
    qint64 IdEntidad = 0;
    TDateTime FechaHoraAlta = 0;
    qint32 IdMcElectEntidad = 0;
    QString Descripcion; // 80
    QString IdAsignado; // 20
    qint64 IdBanco = 0;
    qint32 ProxNroLote = 0;
    quint8 Metodo = 0;
    QString FrmCupon; // 20
    QString PathPDfsOUT; // 120
    QString Observacion;
    QString FTPPathRespuesta; // 80
    TRFtp Ftp; // Psw in clear here; stored encrypted
    quint8 Estado = 0;
};
std::span<const TColumnaRegistro<TRMedioCobroElect>> ColumnasMedioCobroElect();

// The stored password in clear: encrypted with the system's key, or a clear value an earlier
// version left (encrypted again by the next save).
QString PasswordFtpGuardada(const QString &guardada);

// The row of the id (any state); false, the record cleared, without it.
bool CargarMedioCobroElect(qint32 id, TRMedioCobroElect &m);
// Stores the record (new when it has no id; its id then set), the password encrypted; false
// after a message when refused.
bool GrabarMedioCobroElect(TRMedioCobroElect &m);
// The outside entity's name; empty for 0 or an unknown id.
QString GetEntidadMedioCobroElectronico(qint32 idEntidad);
