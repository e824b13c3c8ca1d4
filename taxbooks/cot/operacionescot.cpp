/*
 * Keeps transport operations and the vouchers that travel with them, using a temporary table on
 * the connection as the editing area. PrepararComprobantesCOT must run first on that connection,
 * since associating, removing, counting and saving all work on COTCompTMP. GrabarOperacionCOT then
 * writes the operation row, updates the stored voucher rows from the work table, inserts the new
 * ones and rebuilds the table. In the work table Id_COTComp tells stored rows (not 0) from new
 * ones (0), and state 22 marks a removed row here as in the stored tables.
 */
#include "taxbooks/cot/operacionescot.h"

#include "companies/dtmodempresas.h"
#include "companies/entidades.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "foundation/valoresenteros.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "taxbooks/cot/dtarbacot.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"

namespace {

// The columns a voucher's destination shares between the work table and COTSComprobantes.
const QString kColumnasDestino
    = QStringLiteral("Id_EmpLugarEntrega, Id_EmpTranspDestino, CUITTransporte, CodigoProvDestino, "
                     "ProvinciaDestino, LocalidadDestino, CodPostalDestino, DireccionDestino, "
                     "DireccionNroDestino, PisoDestino, DptoDestino");

// A CUIT has eleven digits, more than 32 bits can hold, so it is handled as a 64-bit number from
// here to the BIGINT column.
qint64 cuitEntidad()
{
    TREntidad e;
    CargarEntidad(GetIdEntidad(), e);
    return ExtraerEntero64(e.NroCUIT);
}

// The operation's columns, bound by name in the INSERT and the UPDATE.
const char *const kColumnasCOT[] = { "Id_DepositoOri", "Id_Pais", "Pais", "CodigoProvOri",
    "ProvinciaOri", "LocalidadOri", "CodPostalOri", "DireccionOri", "DireccionNroOri", "PisoOri",
    "DptoOri", "NroPlantaOri", "NroPuertaOri", "Id_EmpTransporte", "CUITTransporte", "FechaSalida",
    "HoraSalida", "Patente", "PatenteAcoplado", "Observaciones" };

// Binds one parameter for each name in kColumnasCOT, so the array and this function have to change
// together: a column added there without a binding here leaves its parameter unset in both the
// INSERT and the UPDATE.
void enlazarCOT(platform::Query &q, const TRCOT &op)
{
    ValoresEnteros({ { "Id_DepositoOri", op.IdDepositoOri }, { "Id_Pais", op.IdPais },
        { "CodigoProvOri", op.CodigoProvOri }, { "DireccionNroOri", op.DireccionNroOri },
        { "NroPlantaOri", op.NroPlantaOri }, { "NroPuertaOri", op.NroPuertaOri },
        { "Id_EmpTransporte", op.IdEmpTransporte }, { "CUITTransporte", op.CUITTransporte } })(q);
    // Texts go as typed (blanks kept, empty is not NULL), cut to their columns.
    const struct
    {
        const char *columna;
        // A reference into op, not a copy; the table lives no longer than this call, so op
        // outlives it.
        const QString &valor;
        int largo;
    } textos[] = { { "Pais", op.Pais, 40 }, { "ProvinciaOri", op.ProvinciaOri, 40 },
        { "LocalidadOri", op.LocalidadOri, 40 }, { "CodPostalOri", op.CodPostalOri, 10 },
        { "DireccionOri", op.DireccionOri, 60 }, { "PisoOri", op.PisoOri, 5 },
        { "DptoOri", op.DptoOri, 5 }, { "Patente", op.Patente, 20 },
        { "PatenteAcoplado", op.PatenteAcoplado, 20 } };
    // For example, PisoOri "Planta baja" is stored as "Plant", because its column takes 5
    // characters.
    for (const auto &t : textos)
        q.paramByName(QLatin1String(t.columna)).setAsString(t.valor.left(t.largo));
    FechaParam(q.paramByName(QStringLiteral("FechaSalida")), op.FechaSalida);
    // An operation without a departure time stores NULL; an invalid QTime would otherwise format
    // as an empty text, which is not a time.
    if (op.HoraSalida.isValid())
        q.paramByName(QStringLiteral("HoraSalida"))
            .setAsString(op.HoraSalida.toString(QStringLiteral("HH:mm:ss")));
    else
        q.paramByName(QStringLiteral("HoraSalida")).setNull();
    // Bound whole, unlike the texts above, which are cut to a length.
    q.paramByName(QStringLiteral("Observaciones")).setAsString(op.Observaciones);
}

} // namespace

// "Mitre 1250" gives the street "Mitre ", with its trailing blank, and the number 1250. The same
// split serves the origin of an operation and the destination of a voucher, so both follow the
// same rule.
void DividirDireccionCOT(const QString &direccion, QString &calle, int &numero)
{
    calle = QuitarDigitos(direccion);
    bool ok = false;
    const int n = SoloNumeros(direccion).toInt(&ok);
    // The column holds a 16-bit number: digits that do not fit are no street number.
    numero = ok && n <= 32767 ? n : 0;
}

// Fills op in memory only; nothing is stored until GrabarOperacionCOT, and IdCOT stays 0 so that
// the save takes the INSERT path.
void NuevaOperacionCOT(TRCOT &op)
{
    op = TRCOT();
    op.IdEntidad = GetIdEntidad();
    // The server clock is read once, so the creation date, the departure date and the departure
    // time agree even around midnight, whatever the workstation's clock says.
    const QDateTime ahora = FechaAQDateTime(GetFechaHoraServidor());
    op.FechaAlta = ahora.date();
    op.IdUsuario = UsuarioActual.IdUsuario;
    TRSucursal s;
    // When the branch cannot be loaded the origin keeps the defaults of TRCOT: empty texts and
    // zeros.
    if (CargarSucursal(GetIdSucursal(), s)) {
        op.CodigoProvOri = s.CodigoProvincia;
        op.ProvinciaOri = GetNombreProvincia(s.CodigoProvincia);
        op.LocalidadOri = s.Localidad;
        op.CodPostalOri = s.CodPostal;
        DividirDireccionCOT(s.Direccion, op.DireccionOri, op.DireccionNroOri);
    }
    op.FechaSalida = ahora.date();
    // Rebuilt from hour, minute and second to drop the milliseconds: 14:05:09.730 becomes
    // 14:05:09, the precision enlazarCOT writes.
    op.HoraSalida = QTime(ahora.time().hour(), ahora.time().minute(), ahora.time().second());
    op.Patente = GetUltimaPatenteCOT();
    op.CUITTransporte = cuitEntidad();
}

// The filter on entity and state makes an operation of another entity, or a deleted one, look the
// same as one that does not exist. op is reset only after a row is found, so a false result leaves
// the caller's data as it was.
bool CargarOperacionCOT(qint64 idCot, TRCOT &op)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT * FROM COTS"),
        QStringLiteral("WHERE (Id_COT = :id) AND (Estado <> 22) AND (Id_Entidad = :e)") });
    q->paramByName(QStringLiteral("id")).setAsInteger(idCot);
    q->paramByName(QStringLiteral("e")).setAsInteger(GetIdEntidad());
    q->open();
    if (q->isEmpty())
        return false;
    const platform::Query &c = *q;
    op = TRCOT();
    op.IdCOT = EnteroCampo(c, u"Id_COT");
    op.IdEntidad = EnteroCampo(c, u"Id_Entidad");
    op.NroIntCOT = EnteroCampo(c, u"NroIntCOT");
    op.FechaAlta = Campo(c, u"FechaAlta").asDate();
    op.IdDepositoOri = EnteroCampo(c, u"Id_DepositoOri");
    op.IdPais = int(EnteroCampo(c, u"Id_Pais"));
    op.Pais = TextoCampo(c, u"Pais");
    op.CodigoProvOri = int(EnteroCampo(c, u"CodigoProvOri"));
    op.ProvinciaOri = TextoCampo(c, u"ProvinciaOri");
    op.LocalidadOri = TextoCampo(c, u"LocalidadOri");
    op.CodPostalOri = TextoCampo(c, u"CodPostalOri");
    op.DireccionOri = TextoCampo(c, u"DireccionOri");
    op.DireccionNroOri = int(EnteroCampo(c, u"DireccionNroOri"));
    op.PisoOri = TextoCampo(c, u"PisoOri");
    op.DptoOri = TextoCampo(c, u"DptoOri");
    op.NroPlantaOri = int(EnteroCampo(c, u"NroPlantaOri"));
    op.NroPuertaOri = int(EnteroCampo(c, u"NroPuertaOri"));
    op.IdEmpTransporte = EnteroCampo(c, u"Id_EmpTransporte");
    op.CUITTransporte = EnteroCampo(c, u"CUITTransporte");
    op.FechaSalida = Campo(c, u"FechaSalida").asDate();
    op.HoraSalida = Campo(c, u"HoraSalida").asTime();
    op.Patente = TextoCampo(c, u"Patente");
    op.PatenteAcoplado = TextoCampo(c, u"PatenteAcoplado");
    op.Observaciones = TextoCampo(c, u"Observaciones");
    op.CodigoCOT = TextoCampo(c, u"CodigoCOT");
    op.IdUsuario = int(EnteroCampo(c, u"Id_Usuario"));
    op.Estado = int(EnteroCampo(c, u"Estado"));
    return true;
}

// Any edits not yet saved in the work table are lost, because it is dropped and created again.
// Rows marked removed are not brought back either, since states 3 and 22 are left out of the load.
void PrepararComprobantesCOT(qint64 idCot)
{
    auto q = ConsultaDtMod();
    // A temporary table lasts as long as its connection, so a second preparation would fail on
    // CREATE without this DROP.
    q->setSql({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS COTCompTMP;") });
    q->execSql();
    q->setSql({ QStringLiteral("CREATE TEMPORARY TABLE COTCompTMP ("),
        QStringLiteral("  Id_Tmp BIGINT NOT NULL AUTO_INCREMENT,"),
        QStringLiteral("  Id_COTComp BIGINT DEFAULT 0,"),
        QStringLiteral("  Id_COT BIGINT DEFAULT 0,"), QStringLiteral("  Id_Comp BIGINT DEFAULT 0,"),
        QStringLiteral("  Id_EmpLugarEntrega BIGINT DEFAULT 0,"),
        QStringLiteral("  Id_EmpTranspDestino BIGINT DEFAULT 0,"),
        QStringLiteral("  CUITTransporte BIGINT DEFAULT NULL,"),
        QStringLiteral("  CodigoProvDestino INT DEFAULT NULL,"),
        QStringLiteral("  ProvinciaDestino VARCHAR(40) DEFAULT NULL,"),
        QStringLiteral("  LocalidadDestino VARCHAR(40) DEFAULT NULL,"),
        QStringLiteral("  CodPostalDestino VARCHAR(10) DEFAULT NULL,"),
        QStringLiteral("  DireccionDestino VARCHAR(60) DEFAULT NULL,"),
        QStringLiteral("  DireccionNroDestino SMALLINT DEFAULT NULL,"),
        QStringLiteral("  PisoDestino VARCHAR(5) DEFAULT NULL,"),
        QStringLiteral("  DptoDestino VARCHAR(5) DEFAULT NULL,"),
        QStringLiteral("  Estado TINYINT DEFAULT 20,"),
        QStringLiteral("  FechaComp DATE DEFAULT NULL,"),
        QStringLiteral("  CompStr VARCHAR(60) DEFAULT NULL,"),
        QStringLiteral("  PRIMARY KEY (Id_Tmp)"),
        QStringLiteral(
            ") ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;") });
    q->execSql();
    // A new operation has no stored vouchers, but it still needs the empty table to exist for the
    // calls that follow.
    if (idCot == 0)
        return;
    // The split and join put the alias before each shared column: "Id_EmpLugarEntrega,
    // Id_EmpTranspDestino" becomes "CC.Id_EmpLugarEntrega, CC.Id_EmpTranspDestino". The LEFT JOIN
    // keeps a voucher that has no row in Facturas, with a NULL date. CompStr starts empty and is
    // filled by the loop below.
    q->setSql({ QStringLiteral("INSERT INTO COTCompTMP (Id_COTComp, Id_COT, Id_Comp, ")
            + kColumnasDestino + QStringLiteral(", Estado, FechaComp, CompStr)"),
        QStringLiteral("SELECT CC.Id_COTComp, CC.Id_COT, CC.Id_Comp, CC.")
            + kColumnasDestino.split(QStringLiteral(", ")).join(QStringLiteral(", CC."))
            + QStringLiteral(", CC.Estado, F.Fecha, ''"),
        QStringLiteral("FROM COTSComprobantes CC"),
        QStringLiteral("LEFT JOIN Facturas F ON F.Id_Comprobante = CC.Id_Comp"),
        QStringLiteral("WHERE (CC.Id_COT = :id) AND NOT (CC.Estado IN (3, 22))"),
        QStringLiteral("ORDER BY CC.Id_COTComp;") });
    q->paramByName(QStringLiteral("id")).setAsInteger(idCot);
    q->execSql();
    // The voucher's name comes from the same routine the rest of the program uses.
    auto filas = LeerDtMod({ QStringLiteral("SELECT Id_Tmp, Id_Comp FROM COTCompTMP") });
    for (filas->first(); !filas->eof(); filas->next()) {
        // A query of its own for each update, as filas is still being walked; the name is cut to
        // the 60 characters of CompStr.
        auto u = ConsultaDtMod(
            { QStringLiteral("UPDATE COTCompTMP SET CompStr = :s WHERE Id_Tmp = :t") });
        u->paramByName(QStringLiteral("s"))
            .setAsString(
                GetNombreAbrevYNroComprobante(qint32(EnteroCampo(*filas, u"Id_Comp"))).left(60));
        u->paramByName(QStringLiteral("t")).setAsInteger(EnteroCampo(*filas, u"Id_Tmp"));
        u->execSql();
    }
}

// All the refusals come before the INSERT, so a false result leaves the work table unchanged. The
// row is added to the work table alone and reaches COTSComprobantes when the operation is saved.
bool AsociarComprobanteCOT(qint64 idCot, qint32 idComp)
{
    const QString nombre = GetNombreAbrevYNroComprobante(idComp);
    const qint64 otro = GetIdCOTComprobante(idComp);
    // A voucher already stored under this same operation passes here, since it may have been
    // removed in the work table and not saved yet; the next check, on the live work rows, decides.
    // For a new operation idCot is 0, so a voucher that belongs to any operation is refused.
    if (otro != 0 && otro != idCot) {
        MsjError(QStringLiteral("El comprobante, ya tiene un COT asignado."));
        return false;
    }
    auto ya = LeerDtMod({ QStringLiteral("SELECT Id_Tmp FROM COTCompTMP"),
                            QStringLiteral("WHERE (Id_Comp = :c) AND (Estado <> 22)") },
        QStringLiteral("c"), idComp);
    if (!ya->isEmpty()) {
        MsjError(QStringLiteral("El Comprobante ") + nombre
            + QStringLiteral(", ya se encuentra asignado al presente COT."));
        return false;
    }
    const qint32 idLugar = GetIdLugarEntregaComprobante(idComp);
    TRLugarEntrega l;
    if (idLugar == 0 || !CargarLugarEntrega(idLugar, l)) {
        MsjError(QStringLiteral("La entrega de la mercaderia contenida en ") + nombre
            + QStringLiteral(", se ha establecido para entregar en Sucursal."));
        return false;
    }
    auto lineas = LeerDtMod({ QStringLiteral("SELECT COUNT(*) FROM Ventas"),
                                QStringLiteral("WHERE (Id_Comprobante = :c) AND (Id_Articulo > 0)"),
                                QStringLiteral("  AND NOT (Estado IN (3, 22))") },
        QStringLiteral("c"), idComp);
    // Counts the lines that carry an article and are not in states 3 or 22; a voucher with nothing
    // but other lines has no goods to transport.
    if (lineas->field(0).asInteger() == 0) {
        MsjError(QStringLiteral("Comprobante sin Articulos"));
        return false;
    }
    // "Capital" destinations travel under the province of Buenos Aires with their own id.
    const QString provincia = l.Provincia.contains(QStringLiteral("capital"), Qt::CaseInsensitive)
        ? QStringLiteral("BUENOS AIRES")
        : l.Provincia;
    QString calle;
    int numero = 0;
    DividirDireccionCOT(l.Direccion, calle, numero);
    // A missing town or street number only informs the user; the voucher is added all the same,
    // with the empty text or the 0.
    if (l.Localidad.trimmed().isEmpty())
        MsjInformacion(QStringLiteral("Falta completar Localidad de destino."));
    if (numero == 0)
        MsjInformacion(QStringLiteral("Falta completar número de domcilio."));
    // The delivery place's carrier gives the CUIT; without one the goods go by own transport,
    // under the CUIT of the entity.
    const qint64 cuit
        = l.Id_Transporte != 0 ? ExtraerEntero64(GetCUITEmpresa(l.Id_Transporte)) : cuitEntidad();
    // Id_COTComp is not in the list, so it takes its default of 0, the mark by which the save
    // knows that this row must be inserted. State 20 is the table's own default for a live row.
    auto q = ConsultaDtMod({ QStringLiteral("INSERT INTO COTCompTMP (Id_COT, Id_Comp, ")
            + kColumnasDestino + QStringLiteral(", Estado, FechaComp, CompStr)"),
        QStringLiteral("VALUES (:cot, :comp, :lugar, :transp, :cuit, :prov, :provNom, :loc, "
                       ":cp, :calle, :nro, :piso, :dpto, 20, :fecha, :nombre)") });
    q->paramByName(QStringLiteral("cot")).setAsInteger(idCot);
    q->paramByName(QStringLiteral("comp")).setAsInteger(idComp);
    q->paramByName(QStringLiteral("lugar")).setAsInteger(idLugar);
    q->paramByName(QStringLiteral("transp")).setAsInteger(l.Id_Transporte);
    q->paramByName(QStringLiteral("cuit")).setAsInteger(cuit);
    q->paramByName(QStringLiteral("prov")).setAsInteger(l.CodigoProvincia);
    q->paramByName(QStringLiteral("provNom")).setAsString(provincia.left(40));
    q->paramByName(QStringLiteral("loc")).setAsString(l.Localidad.left(40));
    q->paramByName(QStringLiteral("cp")).setAsString(l.CodPostal.left(10));
    q->paramByName(QStringLiteral("calle")).setAsString(calle.left(60));
    q->paramByName(QStringLiteral("nro")).setAsInteger(numero);
    q->paramByName(QStringLiteral("piso")).setAsString(l.Piso.left(5));
    q->paramByName(QStringLiteral("dpto")).setAsString(l.UF.left(5));
    FechaParam(q->paramByName(QStringLiteral("fecha")), GetFechaComprobante(idComp));
    q->paramByName(QStringLiteral("nombre")).setAsString(nombre.left(60));
    q->execSql();
    return true;
}

// The row is marked and not deleted, because the save has to carry the 22 to its stored
// counterpart. A row that was never stored is simply skipped by the INSERT.
bool EliminarAsociacionCOT(qint64 idTmp)
{
    return EjecutarDtMod({ QStringLiteral("UPDATE COTCompTMP SET Estado = 22 WHERE Id_Tmp = :t") },
        [idTmp](platform::Query &q) { q.paramByName(QStringLiteral("t")).setAsInteger(idTmp); });
}

int CantidadComprobantesCOT()
{
    auto q
        = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) FROM COTCompTMP WHERE Estado <> 22") });
    q->open();
    // COUNT(*) returns one row even over an empty table, so the field is read without testing for
    // an empty result.
    return int(q->field(0).asInteger());
}

// The new id is kept in a local variable and reaches op after the commit, so a new operation whose
// save fails still has IdCOT 0 and can be saved again as new.
qint64 GrabarOperacionCOT(TRCOT &op)
{
    if (CantidadComprobantesCOT() == 0) {
        MsjError(QStringLiteral("La Operacion no posee Comprobantes."));
        return 0;
    }
    QStringList columnas, valores, asignaciones;
    // One list of names feeds both statements: "Patente" gives the column Patente, the value
    // :Patente and the assignment "Patente = :Patente". CodigoCOT and NroIntCOT are not among
    // them, so saving does not write either.
    for (const char *c : kColumnasCOT) {
        const QString n = QString::fromLatin1(c);
        columnas << n;
        valores << QLatin1Char(':') + n;
        asignaciones << n + QStringLiteral(" = :") + n;
    }
    qint64 id = op.IdCOT;
    try {
        // Everything up to confirmar is one unit: an exception on the way leaves neither the
        // operation nor its vouchers half written.
        TTransaccion unidad;
        auto q = ConsultaDtMod();
        if (id == 0) {
            q->setSql({ QStringLiteral("INSERT INTO COTS (Id_Entidad, FechaAlta, Id_Usuario, "
                                       "Estado, ")
                    + columnas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                QStringLiteral("VALUES (:e, :alta, :u, :estado, ")
                    + valores.join(QStringLiteral(", ")) + QLatin1Char(')') });
            q->paramByName(QStringLiteral("e")).setAsInteger(GetIdEntidad());
            FechaParam(q->paramByName(QStringLiteral("alta")), op.FechaAlta);
            q->paramByName(QStringLiteral("u")).setAsInteger(op.IdUsuario);
            q->paramByName(QStringLiteral("estado")).setAsInteger(op.Estado);
            enlazarCOT(*q, op);
            q->execSql();
            // Taken right after the INSERT, because the voucher rows below need it as their
            // Id_COT.
            id = q->lastInsertId();
        } else {
            // The entity, creation date, user and state are written by the INSERT alone; an update
            // leaves them as stored.
            q->setSql({ QStringLiteral("UPDATE COTS SET ")
                    + asignaciones.join(QStringLiteral(", ")),
                QStringLiteral("WHERE (Id_COT = :id) AND (Id_Entidad = :e) AND (Estado <> 22)") });
            q->paramByName(QStringLiteral("id")).setAsInteger(id);
            q->paramByName(QStringLiteral("e")).setAsInteger(GetIdEntidad());
            enlazarCOT(*q, op);
            // Zero affected rows is not proof that the operation is gone: by default MySQL counts
            // the rows changed, so saving identical values also gives 0. The reload tells the two
            // cases apart, and runs only then; if it finds the row, op takes the stored values.
            if (q->execSql() == 0 && !CargarOperacionCOT(id, op))
                throw platform::DatabaseError(
                    QStringLiteral("La Operacion de Transito ya no existe."));
            // The vouchers it already had take their destinations and states from the work
            // table.
            QStringList copiar;
            for (const QString &c : kColumnasDestino.split(QStringLiteral(", ")))
                copiar << QStringLiteral("CC.") + c + QStringLiteral(" = TMP.") + c;
            // Rows added since the last load have Id_COTComp 0 and are left to the INSERT below. A
            // loaded row marked removed passes its 22 through CC.Estado, which is how a removal
            // reaches the stored table.
            EjecutarEnUnidad(
                { QStringLiteral("UPDATE COTSComprobantes AS CC, COTCompTMP AS TMP"),
                    QStringLiteral("SET ") + copiar.join(QStringLiteral(", "))
                        + QStringLiteral(", CC.Estado = TMP.Estado"),
                    QStringLiteral("WHERE (CC.Id_COT = TMP.Id_COT) AND (CC.Id_Comp = TMP.Id_Comp)"),
                    QStringLiteral("  AND (CC.Id_COT = :id) AND (TMP.Id_COTComp <> 0)") },
                [id](platform::Query &u) { u.paramByName(QStringLiteral("id")).setAsInteger(id); });
        }
        // Vouchers associated here, which the operation does not hold yet.
        EjecutarEnUnidad({ QStringLiteral("INSERT INTO COTSComprobantes (Id_COT, Id_Comp, ")
                                 + kColumnasDestino + QLatin1Char(')'),
                             QStringLiteral("SELECT :id, Id_Comp, ") + kColumnasDestino,
                             QStringLiteral("FROM COTCompTMP"),
                             QStringLiteral("WHERE (Id_COTComp = 0) AND (Estado <> 22)"),
                             QStringLiteral("ORDER BY Id_Tmp") },
            [id](platform::Query &u) { u.paramByName(QStringLiteral("id")).setAsInteger(id); });
        if (!unidad.confirmar())
            throw platform::DatabaseError(unidad.ultimoError());
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudo grabar la Operacion de Transito.\n") + e.message());
        return 0;
    }
    op.IdCOT = id;
    // The work table now mirrors the stored rows.
    PrepararComprobantesCOT(id);
    return id;
}

// False covers a missing operation, one that has a code, a "no" to the question and a failed
// update alike; the first and third show no message here.
bool EliminarOperacionCOT(qint64 idCot)
{
    TRCOT op;
    if (!CargarOperacionCOT(idCot, op))
        return false;
    // Checked before asking, so the user is not asked to confirm something that will be refused.
    if (!op.CodigoCOT.trimmed().isEmpty()) {
        MsjError(QStringLiteral(
            "La Operacion de Transito se encuentra Disponible, imposible Eliminar."));
        return false;
    }
    if (!MsjConfirmacion(QStringLiteral("Seguro de eliminar el COT?")))
        return false;
    try {
        TTransaccion unidad;
        // Both updates have :id as their single parameter, so they share this binder.
        const auto id = [idCot](platform::Query &q) {
            q.paramByName(QStringLiteral("id")).setAsInteger(idCot);
        };
        // Only an operation still without a code: another workstation may have obtained it.
        if (EjecutarEnUnidad({ QStringLiteral("UPDATE COTS SET Estado = 22"),
                                 QStringLiteral("WHERE (Id_COT = :id) AND (CodigoCOT = '')") },
                id)
            == 0)
            throw platform::DatabaseError(QStringLiteral(
                "La Operacion de Transito se encuentra Disponible, imposible Eliminar."));
        // Runs after the operation's own update has matched, so the vouchers of an operation that
        // got its code meanwhile are not marked.
        EjecutarEnUnidad(
            { QStringLiteral("UPDATE COTSComprobantes SET Estado = 22 WHERE Id_COT = :id") }, id);
        if (!unidad.confirmar())
            throw platform::DatabaseError(unidad.ultimoError());
    } catch (const platform::DatabaseError &e) {
        MsjError(e.message());
        return false;
    }
    return true;
}

// An empty code is accepted and is stored as an empty text.
bool ActualizarCodigoCOTArticulo(qint64 idArticulo, const QString &codigo)
{
    return EjecutarDtMod(
        { QStringLiteral("UPDATE Articulos"), QStringLiteral("SET CodigoCOT = :c"),
            QStringLiteral("WHERE (Id_Articulo = :id);") },
        [&](platform::Query &q) {
            // Trimmed before cutting, so that leading blanks do not use up part of the 20
            // characters.
            q.paramByName(QStringLiteral("c")).setAsString(codigo.trimmed().left(20));
            q.paramByName(QStringLiteral("id")).setAsInteger(idArticulo);
        },
        QStringLiteral("No se pudo grabar el Codigo de ARBA del Articulo"));
}
