/*
 * Loads and saves the record of a collection means through one column table, which drives the
 * reading, the SQL text and the parameter binding alike. A new field therefore needs its entry in
 * that table to be stored. The password is encrypted in the database and clear in memory: loading
 * decrypts it, saving encrypts it in a copy.
 */
#include "treasury/cobroelectronico/medioscobroelectronico.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/unidadleida.h"
#include "platform/db/query.h"

namespace {

using M = TRMedioCobroElect;
using F = TFormaColumna;

// clang-format off
const TColumnaRegistro<M> kColumnas[] = {
    { "Id_McElectronico", F::Entero, MIEMBRO_REGISTRO(M, IdMcElectronico), 0, NoSeEscribe },
    { "Id_Entidad", F::Entero, MIEMBRO_REGISTRO(M, IdEntidad) },
    { "FechaHoraAlta", F::Fecha, MIEMBRO_REGISTRO(M, FechaHoraAlta), 0, SeEscribeEnAlta },
    { "Id_McElectEntidad", F::Entero, MIEMBRO_REGISTRO(M, IdMcElectEntidad) },
    { "Descripcion", F::Texto, MIEMBRO_REGISTRO(M, Descripcion), 80 },
    { "IdAsignado", F::Texto, MIEMBRO_REGISTRO(M, IdAsignado), 20 },
    { "Id_Banco", F::Entero, MIEMBRO_REGISTRO(M, IdBanco) },
    { "Metodo", F::EnteroCero, MIEMBRO_REGISTRO(M, Metodo) },
    { "ProxNroLote", F::EnteroCero, MIEMBRO_REGISTRO(M, ProxNroLote) },
    { "FrmCupon", F::Texto, MIEMBRO_REGISTRO(M, FrmCupon), 20 },
    { "PathPdfsOUT", F::Texto, MIEMBRO_REGISTRO(M, PathPDfsOUT), 120 },
    { "Observacion", F::Texto, MIEMBRO_REGISTRO(M, Observacion) },
    { "FTPServer", F::Texto, MIEMBRO_REGISTRO(M, Ftp.Server), 80 },
    { "FTPPort", F::EnteroCero, MIEMBRO_REGISTRO(M, Ftp.Port) },
    { "FTPUser", F::Texto, MIEMBRO_REGISTRO(M, Ftp.User), 40 },
    { "FTPPsw", F::Texto, MIEMBRO_REGISTRO(M, Ftp.Psw), 255 },
    { "FTPPathEnvio", F::Texto, MIEMBRO_REGISTRO(M, Ftp.PathInic), 80 },
    { "FTPPathRespuesta", F::Texto, MIEMBRO_REGISTRO(M, FTPPathRespuesta), 80 },
    { "Estado", F::EnteroCero, MIEMBRO_REGISTRO(M, Estado) },
};
// clang-format on

} // namespace

// The span points at a static table, so it stays valid for the whole run and callers need not copy
// it.
std::span<const TColumnaRegistro<TRMedioCobroElect>> ColumnasMedioCobroElect()
{
    return kColumnas;
}

// Decryption reports failure by returning the text "EncrypException", not by throwing. The stored
// value is then taken as already clear and returned unchanged.
QString PasswordFtpGuardada(const QString &guardada)
{
    const QString clara = DesencriptarTexto(guardada);
    return clara == QLatin1String("EncrypException") ? guardada : clara;
}

// The record is cleared even when the call fails. An id of 0 or a missing connection returns false
// before any query is tried.
bool CargarMedioCobroElect(qint32 id, TRMedioCobroElect &m)
{
    m = TRMedioCobroElect();
    if (id == 0 || !DtModConectado())
        return false;
    auto q = LeerDtMod({ QStringLiteral("SELECT * FROM MediosCobrosElectronicos"),
                           QStringLiteral("WHERE (Id_McElectronico = :id)") },
        QStringLiteral("id"), id);
    if (q->isEmpty())
        return false;
    LeerRegistro<M>(kColumnas, *q, m);
    // Has to follow LeerRegistro, which puts the stored form into the field. Without this step the
    // FTP login would get the encrypted text, and the next save would encrypt it a second time.
    m.Ftp.Psw = PasswordFtpGuardada(m.Ftp.Psw);
    return true;
}

// The work is done on a copy, so the caller's password stays clear. The defaults of a new record
// (entity, creation time, state 20) also go to the copy alone: on success m gains its id, and the
// caller must reload it to see the others.
bool GrabarMedioCobroElect(TRMedioCobroElect &m)
{
    TRMedioCobroElect guardado = m;
    guardado.Ftp.Psw = EncriptarTexto(m.Ftp.Psw);
    const bool nuevo = m.IdMcElectronico == 0;
    if (nuevo) {
        guardado.IdEntidad = guardado.IdEntidad ? guardado.IdEntidad : GetIdEntidad();
        guardado.FechaHoraAlta = Ahora();
        if (guardado.Estado == 0)
            guardado.Estado = 20;
    }
    qint64 id = m.IdMcElectronico;
    const bool ok = EjecutarEnUnidadLeida(
        [&] {
            // The mode chooses the columns: the id is in neither statement and FechaHoraAlta is in
            // the insert alone, so an update keeps the creation time. The SQL lists and
            // EnlazarRegistro must get the same mode, or the parameters would not match the text.
            const quint8 modo = nuevo ? SeEscribeEnAlta : SeEscribeEnCambio;
            auto q = ConsultaDtMod(nuevo
                    ? QStringList { QStringLiteral("INSERT INTO MediosCobrosElectronicos (")
                            + ListaColumnasRegistro<M>(kColumnas, modo) + QStringLiteral(")"),
                        QStringLiteral("VALUES (") + ListaValoresRegistro<M>(kColumnas, modo)
                            + QStringLiteral(")") }
                    : QStringList { QStringLiteral("UPDATE MediosCobrosElectronicos SET ")
                            + ListaAsignacionesRegistro<M>(kColumnas, modo),
                        QStringLiteral("WHERE (Id_McElectronico = :id)") });
            EnlazarRegistro<M>(kColumnas, guardado, *q, modo);
            // The :id parameter exists in the UPDATE text alone; the insert gets its id from the
            // server afterwards.
            if (!nuevo)
                q->paramByName(QStringLiteral("id")).setAsInteger(id);
            q->execSql();
            if (nuevo)
                id = q->lastInsertId();
        },
        QStringLiteral("No se pudo grabar el Medio de Cobro Electrónico."));
    // Set after the unit has succeeded, so a failed insert leaves the id at 0 and a retry is again
    // treated as new.
    if (ok)
        m.IdMcElectronico = qint32(id);
    return ok;
}

QString GetEntidadMedioCobroElectronico(qint32 idEntidad)
{
    if (idEntidad == 0)
        return {};
    auto q = LeerDtMod({ QStringLiteral("SELECT EntidadMPE FROM MediosCobrosElectronicosEntidades"),
                           QStringLiteral("WHERE (Id_McElectEntidad = :id)") },
        QStringLiteral("id"), idEntidad);
    return q->isEmpty() ? QString() : TextoCampo(*q, "EntidadMPE");
}
