#pragma once
// The draft of the invoicing screen: one header row of the shared draft tables plus its line,
// lot, series, vehicle, other-tax and export/import rows, keyed by the draft's id, and the live
// queries the screen edits it through. Every workstation writes into the same tables; the purge
// takes drafts whose heartbeat stopped and rows that no header owns.

#include "foundation/importe.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <optional>
#include <utility>

namespace platform {
class Connection;
class Query;
} // namespace platform

class TConsultaBorrador;

class TComprobanteTmp : public QObject
{
    Q_OBJECT
public:
    explicit TComprobanteTmp(QObject *parent = nullptr);

    // The new draft's defaults.
    struct TDefectos
    {
        qint64 IdEntidad = 0;
        int IdSucursal = 0;
        bool FConIVAIncluido = false;
        int PrecioSeleccionado = 2;
        bool AfectoStock = false;
        QString Responsable;
        // Empty lines (numbered 1..n) inserted with the header, in its round trip, for an edit in
        // memory to fill (see PrepararRenglones).
        int Renglones = 0;
        // Edited in memory from the start: the lot, series, other-tax and export rows, which a
        // new draft has none of, are read once the draft is written out (or on a refresh).
        bool EnMemoria = false;
    };
    // The defaults for the logged-in entity, branch and user.
    static TDefectos DefectosSesion(bool afectoStock);

    // Inserts the header with its defaults and first heartbeat (the id is the row this
    // connection inserted) and opens the live queries on it. Throws DatabaseError.
    qint64 Crear(const TDefectos &defectos);
    // The header insert alone (with its empty lines, if any), on any connection; the new draft's
    // id.
    static qint64 InsertarCabecera(platform::Connection &conexion, const TDefectos &defectos);
    // While on, the header and the lines are edited in memory: their posts write nothing and
    // read nothing back, and refreshing them would lose the edits. Turning it off writes what
    // changed, in one round trip: the header's columns in one UPDATE, each line's in one by its
    // key. Throws DatabaseError.
    void DiferirEscrituras(bool diferir);
    bool Diferido() const { return m_diferido; }
    // In memory: n empty lines (numbered 1..n) inserted in one statement and read, which the
    // next n new lines fill in order instead of adding rows; nothing to do when the draft was
    // created with them. Throws DatabaseError.
    void PrepararRenglones(int n);
    // The header was there when the write that ended the editing in memory was sent (the same
    // round trip read it): true once after that write.
    bool TomarPresenciaEscrita() { return std::exchange(m_presenciaEscrita, false); }
    // The record number of the next prepared line to fill, taken; 0 when none is left.
    int TomarRenglonPreparado();
    // While the draft is edited in memory: a SELECT (no table) that gives its header row, or its
    // lines in line order, as the server would hold them once written (each value cast to its
    // column's type). Empty when there is no row. Throws DatabaseError.
    QString SqlCabeceraEnMemoria() const;
    QString SqlRenglonesEnMemoria() const;
    // The same rows as those SELECTs give them, computed here: each column's value by name.
    // Nothing when there is no header row, or when some value is not certain to come out as the
    // server converts it (a text its character set lacks, a number past its column): the SELECT
    // asks the server then.
    using TFilaEnMemoria = QList<std::pair<QString, QVariant>>;
    std::optional<TFilaEnMemoria> ValoresCabeceraEnMemoria() const;
    std::optional<QList<TFilaEnMemoria>> ValoresRenglonesEnMemoria() const;
    // Deletes every row of the draft in the seven tables and closes the live queries.
    void Borrar();
    // Closes the live queries and forgets the draft, whose rows stay for BorrarBorradores.
    void Soltar();
    // Every row of those drafts in the seven tables, as one unit (outside any other).
    static void BorrarBorradores(const QList<qint64> &ids);
    // The header row is still there (another workstation's purge did not take it).
    bool Existe() const;
    qint64 IdCompTmp() const { return m_id; }

    // Drafts whose heartbeat is the threshold old by the server's clock (or never beat), and
    // every row of the other six tables that no header owns. Throws DatabaseError.
    static void PurgarComprobantesTmp();
    // The connection's table of scanned purchase images, empty.
    static void CrearTablaImagenesCompra();

    platform::Query *MyQCompTMP;
    platform::Query *MyQCompDetTMP;
    platform::Query *MyQCompDetLotesTMP;
    platform::Query *MyQCompDetLotesSeriesTMP;
    platform::Query *MyQCompTMPOtrosTributos;
    platform::Query *MyQCompTMPExpImp;

    // The non-taxed net an accepted opening of the purchase verifier left in the header (which
    // counts the non-taxed concept rows) and that net without those rows: a later opening on that
    // same value starts from the latter, so the rows count once. The line arithmetic clears it.
    struct TNoGravadoVerificado
    {
        bool Hay = false;
        TImporte Inicial, Dejado;
    } NoGravadoVerificado;

private:
    // The lines' records in the order the table gives them (number, then id).
    QList<int> RenglonesEnOrden() const;
    void AbrirConsultas(bool auxiliares);
    void AbrirAuxiliares();
    void CerrarConsultas();
    // The common draft (its header there, no lot, series or vehicle rows) deleted in one
    // statement; false, nothing deleted, otherwise.
    bool BorrarEnUnaSentencia();
    // The UPDATE of what changed since the draft was read, added to the statements that q sends
    // with its values bound.
    void EscribirCabeceraCambiada(platform::Query &q, QStringList &sentencias);
    void EscribirRenglonesCambiados(platform::Query &q, QStringList &sentencias);
    qint64 m_id = 0;
    // Edited in memory: the header and the lines as the server has them (no header: not known,
    // every column is written), and the prepared lines taken.
    TConsultaBorrador *m_cab;
    TConsultaBorrador *m_det;
    bool m_diferido = false;
    std::optional<QVariantList> m_cabeceraLeida;
    QList<QVariantList> m_renglonesLeidos;
    int m_preparados = 0;
    int m_tomados = 0;
    bool m_presenciaEscrita = false;
    // The lot, series, other-tax and export queries are set on the draft but not read yet.
    bool m_auxiliaresPendientes = false;
};

// The draft tables, in the order their rows are deleted (lines before the header).
const QStringList &TablasComprobanteTmp();
// The statement that writes many draft lines at once: the lines' rows (`SELECT :id AS Id, :v AS
// col…`, joined by UNION ALL) matched to TMP_ComprobanteDetalle by id, and the SET of each column.
QStringList SqlActualizarRenglonesTmp(const QStringList &filas, const QStringList &sets);
