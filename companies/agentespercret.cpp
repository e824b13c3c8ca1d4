/*
 * Loads, checks, stores and soft-deletes the entity's registrations as perception or withholding
 * agent. A record is filled by CargarAgentePercRet, edited by the caller and handed to
 * GuardarAgentePercRet, which normalises it, refuses bad values with a message and rebuilds the
 * concept before writing. An id of 0 is what marks a record as new, both when loading and when
 * saving. The record passed in is changed along the way, so the caller sees the province, group
 * and concept that were sent to the table.
 */
#include "companies/agentespercret.h"

#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/filaporclave.h"
#include "foundation/grabacionporid.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "session/usuarios.h"

// Without a connection the record stays as it was, since the tribute and province names come from
// lookups. The group is also left alone for tributes other than 1 to 4.
void ArmarConceptoAgente(TRAgentePercRet &r)
{
    if (!DtModConectado())
        return;
    const QString tributo = GetNombreTipoTributo(r.Id_TipoTributo).trimmed();
    // Anything but the exact text "Percepción" becomes "Ret.", an empty type included;
    // GuardarAgentePercRet rules that out by checking the type first. No space is put between the
    // prefix and the tribute's name.
    r.Concepto = (r.TipoAgente == QStringLiteral("Percepción") ? QStringLiteral("Perc.")
                                                               : QStringLiteral("Ret."))
        + tributo;
    if (r.Id_TipoTributo == 1 || r.Id_TipoTributo == 3 || r.Id_TipoTributo == 4)
        r.Id_GrupoAFIP = 1;
    if (r.Id_TipoTributo == 2) {
        r.Id_GrupoAFIP = 2;
        r.Concepto += QStringLiteral(" de ") + GetNombreProvincia(r.Id_Provincia).trimmed();
    }
    // The same 50 characters that the save gives the concepto parameter. The cut comes last, so a
    // long tribute name can cost part of the province.
    r.Concepto = r.Concepto.left(50);
}

bool CargarAgentePercRet(qint32 id, TRAgentePercRet &r)
{
    // Cleared before anything can fail: after a false the caller holds an empty record with id 0,
    // not the remains of an earlier one.
    r = TRAgentePercRet();
    if (id == 0 || !DtModConectado())
        return false;
    auto q = AbrirFilaPorId(
        QStringLiteral("Entidades_AgentePercRet"), QStringLiteral("Id_AgentePercRet"), id);
    if (q->isEmpty())
        return false;
    r.Id_AgentePercRet = id;
    r.Id_TipoTributo = EnteroCampo(*q, "Id_TipoTributo");
    r.Id_Organismo = EnteroCampo(*q, "Id_Organismo");
    r.Id_GrupoAFIP = EnteroCampo(*q, "Id_GrupoAFIP");
    r.Id_Provincia = EnteroCampo(*q, "Id_Provincia");
    r.TipoAgente = q->fieldByName(QStringLiteral("TipoAgente")).asString();
    r.Concepto = q->fieldByName(QStringLiteral("Concepto")).asString();
    r.CodCondIVA = EnteroCampo(*q, "CodCondIVA");
    r.UsaPadron = q->fieldByName(QStringLiteral("UsaPadron")).asBoolean();
    r.PorcDefault = ImporteCampo(q->fieldByName(QStringLiteral("PorcDefault")));
    r.ImporteMinimo = ImporteCampo(q->fieldByName(QStringLiteral("ImporteMinimo")));
    // The note is kept as Latin-1 bytes, the encoding GuardarAgentePercRet writes; reading it as
    // UTF-8 would spoil accented letters.
    r.Nota = QString::fromLatin1(q->fieldByName(QStringLiteral("Nota")).asBytes());
    return true;
}

// The checks run in order and stop at the first failure, so the user gets one message at a time
// and nothing is written.
bool GuardarAgentePercRet(TRAgentePercRet &r)
{
    if (!DtModConectado())
        return false;
    if (r.TipoAgente != QStringLiteral("Percepción")
        && r.TipoAgente != QStringLiteral("Retención")) {
        MsjInformacion(QStringLiteral("Debe especificar el tipo de Agente."));
        return false;
    }
    if (r.Id_TipoTributo == 0) {
        MsjInformacion(QStringLiteral("Debe asignar un Tributo."));
        return false;
    }
    // Must precede the duplicate check, which compares the province: a leftover province on
    // tribute 1 would keep it from matching the stored row that has none.
    if (r.Id_TipoTributo != 2)
        r.Id_Provincia = 0;
    if (r.Id_AgentePercRet == 0) {
        // The query does not leave out the record's own id, so it suits new records only: a stored
        // one would find itself. IFNULL lets a row stored without a province match the 0 used
        // here.
        auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) FROM Entidades_AgentePercRet"),
            QStringLiteral("WHERE ") + ArmaFiltroSistema(0x61),
            QStringLiteral("      AND(Id_TipoTributo = :trib)AND(IFNULL(Id_Provincia, 0) = :prov)"),
            QStringLiteral("      AND(TipoAgente = :tipo)") });
        q->paramByName(QStringLiteral("trib")).setAsInteger(r.Id_TipoTributo);
        q->paramByName(QStringLiteral("prov")).setAsInteger(r.Id_Provincia);
        q->paramByName(QStringLiteral("tipo")).setAsString(r.TipoAgente);
        q->open();
        if (!q->isEmpty() && q->field(0).asInteger() > 0) {
            MsjInformacion(QStringLiteral("El Tributo ya se encuentra asignado."));
            return false;
        }
    }
    // 0 and 100 themselves pass the comparisons, while -0.01 and 100.01 do not; CabeEn adds the
    // limit on digits.
    if (r.PorcDefault.EsNegativo() || r.PorcDefault > TImporte(100)
        || !r.PorcDefault.CabeEn(3, 2)) {
        MsjInformacion(
            QStringLiteral("La alícuota por defecto debe estar entre 0 y 100, con dos decimales."));
        return false;
    }
    if (r.ImporteMinimo.EsNegativo() || !r.ImporteMinimo.CabeEn(11, 2)) {
        MsjInformacion(QStringLiteral("El importe mínimo no es válido."));
        return false;
    }
    // Built after the province was cleared and the values accepted, so the stored text and group
    // follow the final tribute, province and type. A concept typed by the caller is overwritten.
    ArmarConceptoAgente(r);
    // Each :name here needs a binding of the same name in the function below. FechaAlta and Estado
    // carry their values in the SQL and have none.
    const QStringList columnas { QStringLiteral("Id_Entidad = :entidad"),
        QStringLiteral("FechaAlta = CURDATE()"), QStringLiteral("Id_TipoTributo = :trib"),
        QStringLiteral("Id_Organismo = :org"), QStringLiteral("Id_GrupoAFIP = :grupo"),
        QStringLiteral("Id_Provincia = :prov"), QStringLiteral("TipoAgente = :tipo"),
        QStringLiteral("Concepto = :concepto"), QStringLiteral("CodCondIVA = :condiva"),
        QStringLiteral("UsaPadron = :padron"), QStringLiteral("PorcDefault = :porc"),
        QStringLiteral("ImporteMinimo = :minimo"), QStringLiteral("Nota = :nota"),
        QStringLiteral("Usuario = :usuario"), QStringLiteral("Estado = 20") };
    return GrabarFilaPorId(
        "Entidades_AgentePercRet", "Id_AgentePercRet", columnas, r.Id_AgentePercRet,
        [&r](platform::Query &q) {
            q.paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
            q.paramByName(QStringLiteral("trib")).setAsInteger(r.Id_TipoTributo);
            EnteroParam(q.paramByName(QStringLiteral("org")), r.Id_Organismo);
            EnteroParam(q.paramByName(QStringLiteral("grupo")), r.Id_GrupoAFIP);
            EnteroParam(q.paramByName(QStringLiteral("prov")), r.Id_Provincia);
            q.paramByName(QStringLiteral("tipo")).setAsString(r.TipoAgente);
            TextoParam(q.paramByName(QStringLiteral("concepto")), r.Concepto, 50);
            q.paramByName(QStringLiteral("condiva")).setAsInteger(r.CodCondIVA);
            q.paramByName(QStringLiteral("padron")).setAsBoolean(r.UsaPadron);
            ImporteParam(q.paramByName(QStringLiteral("porc")), r.PorcDefault);
            ImporteParam(q.paramByName(QStringLiteral("minimo")), r.ImporteMinimo);
            // An empty note is stored as NULL. Otherwise the cut at 255 counts bytes after the
            // conversion, and as Latin-1 uses one byte per character no letter is split.
            if (r.Nota.isEmpty())
                q.paramByName(QStringLiteral("nota")).setNull();
            else
                q.paramByName(QStringLiteral("nota")).setValue(r.Nota.toLatin1().left(255));
            TextoParam(q.paramByName(QStringLiteral("usuario")), UsuarioActual.Usuario, 20);
        },
        QStringLiteral("No se pudo grabar el Agente de Percepción/Retención"));
}

bool EliminarAgentePercRet(qint32 id)
{
    return MarcarEliminadoDtMod("Entidades_AgentePercRet", "Id_AgentePercRet", id);
}
