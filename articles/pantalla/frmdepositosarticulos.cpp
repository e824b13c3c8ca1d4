/*
 * Edits the properties one article has in one deposit: minimum and maximum stock, location and a
 * note, with the current stock shown as a plain label. Cargar finds the row for the pair, creating
 * it if needed, fills the boxes and keeps a copy of their texts. Validar compares against that
 * copy and updates the row by its own id only when something changed. Cargar therefore has to run
 * before the dialog is shown.
 */
#include "articles/pantalla/frmdepositosarticulos.h"

#include "articles/busquedasarticulos.h"
#include "articles/stock/stock.h"
#include "foundation/aperturadialogo.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/ejecucionaviso.h"
#include "foundation/importe.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr auto kModo = TModoRedondeo::MitadAlejandoseDeCero;

// Returns the open query, owned by the caller, holding at most one row for the pair. Rows with
// Estado 22 are left out, and so are rows where Estado is null, because the SQL condition is then
// not true.
std::unique_ptr<platform::Query> leerFila(qint64 idDeposito, qint64 idArticulo)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT *"), QStringLiteral("FROM Depositos_Articulos"),
        QStringLiteral("WHERE (Id_Deposito = :d)AND(Id_Articulo = :a)AND NOT(Estado = 22)"),
        QStringLiteral("LIMIT 1") });
    q->paramByName(QStringLiteral("d")).setAsInteger(idDeposito);
    q->paramByName(QStringLiteral("a")).setAsInteger(idArticulo);
    q->open();
    return q;
}

} // namespace

TFrmDepositosArticulos::TFrmDepositosArticulos(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Propiedades del Articulo en Deposito"), true)
{
    auto *raiz = AbrirDialogo(this, "FrmDepositosArticulos");
    auto *f = new QWidget(this);
    LblStockActual = CrearControl<QLabel>(this, "LblStockActual");
    EdtStockMinimo = CrearEdit(this, "EdtStockMinimo", 30);
    EdtStockMaximo = CrearEdit(this, "EdtStockMaximo", 30);
    EdtUbicacion = CrearEdit(this, "EdtUbicacion", 60);
    EdtObservacion = CrearEdit(this, "EdtObservacion", 255);
    DisponerFilas(f,
        { { "Stock Actual", LblStockActual }, { "Stock mínimo", EdtStockMinimo },
            { "Stock máximo", EdtStockMaximo }, { "Ubicación", EdtUbicacion },
            { "Observación", EdtObservacion } })
        ->setContentsMargins(0, 0, 0, 0);
    // Adding the controls to layouts makes their container the parent, so they are destroyed with
    // it although they were created on the dialog.
    raiz->addWidget(f);
    raiz->addLayout(FilaBotones());
    resize(420, 200);
}

// Loads the pair into the dialog and may write to the database: a missing row is inserted here,
// and nothing in this class removes it if the user cancels.
void TFrmDepositosArticulos::Cargar(qint64 idDeposito, qint64 idArticulo)
{
    QString codDep, nomDep, codArt;
    GetCodigoNombreDeposito(idDeposito, codDep, nomDep);
    GetCodigoArticulo(idArticulo, codArt);
    setWindowTitle(QStringLiteral("Propiedades de \"") + codArt.trimmed() + QStringLiteral("\" en ")
        + codDep.trimmed() + QStringLiteral(" - ") + nomDep);
    auto q = leerFila(idDeposito, idArticulo);
    if (q->isEmpty()) {
        // The dialog always edits an existing row: the pair's row is created on first opening.
        auto ins = ConsultaDtMod(
            { QStringLiteral("INSERT INTO Depositos_Articulos(Id_Deposito, Id_Articulo)"
                             "VALUES(:d, :a);") });
        ins->paramByName(QStringLiteral("d")).setAsInteger(idDeposito);
        ins->paramByName(QStringLiteral("a")).setAsInteger(idArticulo);
        // The insert names only the two ids, leaving the other columns to their table defaults.
        // The row is then read again to obtain its Id_DeposArts and those defaults.
        ins->execSql();
        q = leerFila(idDeposito, idArticulo);
    }
    // If the row still cannot be read, loading stops before an id is taken; Validar writes nothing
    // while IdDeposArts is 0.
    if (q->isEmpty())
        return;
    IdDeposArts = q->fieldByName(QStringLiteral("Id_DeposArts")).asInteger();
    // GetStockDeposito takes the article first, the opposite order to leerFila. Text that does not
    // parse as an amount is shown as zero.
    const TImporte stock
        = TImporte::Parse(GetStockDeposito(idArticulo, idDeposito)).value_or(TImporte());
    LblStockActual->setText(stock.toString(2, kModo));
    EdtStockMinimo->setText(
        ImporteCampo(q->fieldByName(QStringLiteral("StockMinimo")), kModo).toString());
    EdtStockMaximo->setText(
        ImporteCampo(q->fieldByName(QStringLiteral("StockMaximo")), kModo).toString());
    EdtUbicacion->setText(q->fieldByName(QStringLiteral("Ubicacion")).asString());
    EdtObservacion->setText(q->fieldByName(QStringLiteral("Observacion")).asString());
    // Taken last, from the boxes themselves, so that it holds the formatted texts and an untouched
    // dialog compares equal.
    m_original = valores();
}

// Lists just the editable boxes. A new one must be added here, or changes to it alone would not be
// saved.
QStringList TFrmDepositosArticulos::valores() const
{
    return { EdtStockMinimo->text(), EdtStockMaximo->text(), EdtUbicacion->text(),
        EdtObservacion->text() };
}

// Returns true without touching the database when no row was loaded or no text changed. The
// comparison is on text, so retyping 5 as 05 counts as a change. Otherwise the result is that of
// the update.
bool TFrmDepositosArticulos::Validar()
{
    if (IdDeposArts == 0 || valores() == m_original)
        return true;
    // An empty box means 0; any other text must parse as a number, or the message appears and
    // nothing is written.
    const auto minimo = TImporte::ParseUsuario(
        EdtStockMinimo->text().isEmpty() ? QStringLiteral("0") : EdtStockMinimo->text());
    const auto maximo = TImporte::ParseUsuario(
        EdtStockMaximo->text().isEmpty() ? QStringLiteral("0") : EdtStockMaximo->text());
    if (!minimo || !maximo) {
        MsjError(QStringLiteral("El stock mínimo y el máximo deben ser números."));
        return false;
    }
    return EjecutarDtModAvisando(
        { QStringLiteral("UPDATE Depositos_Articulos"),
            QStringLiteral(
                "SET StockMinimo = :min, StockMaximo = :max, Ubicacion = :ubi, Observacion = :obs"),
            QStringLiteral("WHERE (Id_DeposArts = :id)") },
        [&](platform::Query &q) {
            // Both amounts were checked above, so they can be dereferenced here.
            ImporteParam(q.paramByName(QStringLiteral("min")), *minimo);
            ImporteParam(q.paramByName(QStringLiteral("max")), *maximo);
            // The limits of 60 and 255 match the numbers given to the edit boxes in the
            // constructor; keep them equal.
            TextoParam(q.paramByName(QStringLiteral("ubi")), EdtUbicacion->text(), 60);
            TextoParam(q.paramByName(QStringLiteral("obs")), EdtObservacion->text(), 255);
            q.paramByName(QStringLiteral("id")).setAsInteger(IdDeposArts);
        });
}

TModalResult MostrarPropiedadesEnDeposito(qint64 idDeposito, qint64 idArticulo)
{
    // Needs both ids: without this test Cargar would look for, and then insert, a row with id 0.
    // NoButton tells the caller that no dialog was shown.
    if (idDeposito == 0 || idArticulo == 0)
        return QMessageBox::NoButton;
    TDialogoTemporal<TFrmDepositosArticulos> f(PropietarioDialogo());
    f->Cargar(idDeposito, idArticulo);
    return f.Ejecutar();
}
