/*
 * Builds the dialog that looks up lot and batch rows in CompDetalleCalcLotes and lists them in a
 * read-only grid. Pressing Enter in the lot or batch box, or choosing or clearing an article,
 * leads to Buscar, which takes its SQL from SQLLotesPartidas, binds the one parameter that SQL
 * holds and refills the grid. IdArt is the shared state: while it is not 0, searches go by article
 * and ignore the typed text. After each load filtrar hides the rows that don't match the filter
 * box, and filaCambiada brings the accept button and the status label into line with the row
 * count.
 */
#include "articles/pantalla/frmlotesseriesmuestra.h"

#include "articles/articulos.h"
#include "articles/busquedasarticulos.h"
#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/frmarticulosmuestra.h"
#include "articles/serviciosexternosarticulos.h"
#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/frmdlgbase.h"
#include "foundation/parametrossql.h"
#include "foundation/tablalectura.h"
#include "foundation/teclasform.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Field names in the order of the Col enum: Buscar uses one index for both the field and the grid
// column, so a change here needs the same change in the enum and in the grid headings.
const char *const kCampos[TFrmLotesSeriesMuestra::ColCount] = { "CodArticulo", "Lote", "FVtoLote",
    "Partida", "FVtoPartida", "CompEgreso", "Id_Comp", "Id_Articulo", "IdEmpOUT", "Empresa" };
const QString kSinFilas = QStringLiteral("Introduzca el lote / partida a buscar");

} // namespace

// The text is matched anywhere in the value, so 5%_A becomes %5\%\_A%. An empty text gives %%,
// which matches every row, because the query turns NULL lots and batches into empty strings.
QString PatronLotesPartidas(const QString &texto)
{
    QString t = texto;
    // Backslashes go first; done later, this step would double the ones added below to escape %
    // and _.
    t.replace(u'\\', QStringLiteral("\\\\"));
    t.replace(u'%', QStringLiteral("\\%"));
    t.replace(u'_', QStringLiteral("\\_"));
    return u'%' + t + u'%';
}

// The SQL holds either :articulo or :texto, never both, and Buscar must bind by the same test on
// the article id. The LEFT JOIN keeps lot rows that have no Facturas row; their company id is then
// NULL.
QStringList SQLLotesPartidas(qint64 idArticulo, TBusquedaLote campo)
{
    QStringList sql { QStringLiteral("SELECT L.*, GetCodArticulo(L.Id_Articulo) AS CodArticulo,"),
        QStringLiteral("  GetNombreAbrevYNroLegalComprobante(L.Id_Comp) AS CompEgreso,"),
        QStringLiteral("  F.Id_Empresa AS IdEmpOUT, GetNombreEmpresaXId(F.Id_Empresa) AS Empresa"),
        QStringLiteral("FROM CompDetalleCalcLotes AS L"),
        QStringLiteral("  LEFT JOIN Facturas AS F ON (F.Id_Comprobante = L.Id_Comp)") };
    if (idArticulo != 0)
        sql << QStringLiteral("WHERE (L.Id_Articulo = :articulo)");
    else if (campo == TBusquedaLote::Partida)
        sql << QStringLiteral("WHERE (IFNULL(L.Partida, '') LIKE :texto)");
    else
        sql << QStringLiteral("WHERE (IFNULL(L.Lote, '') LIKE :texto)");
    const QString filtro = FiltroPtosVtaDenegados(0x21, QStringLiteral("L"));
    // A blank filter is left out, since a bare AND before ORDER BY would be a syntax error. A
    // WHERE has been added by now in each branch, so AND is valid here.
    if (!filtro.trimmed().isEmpty())
        sql << QStringLiteral("  AND ") + filtro;
    sql << QStringLiteral("ORDER BY L.Id_CompDetCalcLoteSerie");
    return sql;
}

TFrmLotesSeriesMuestra::TFrmLotesSeriesMuestra(QWidget *owner)
    : QDialog(owner)
{
    auto *raiz = AbrirDialogo(this, "FrmLotesSeriesMuestra", QStringLiteral("Lotes y Partidas"));
    auto *filtros = new QGridLayout;
    EdLote = CrearControl<QLineEdit>(this, "EdLote");
    EdPartida = CrearControl<QLineEdit>(this, "EdPartida");
    QHBoxLayout *art = CrearFiltroArticulo(this, EdArticulo, BtnArticulo, BtnLimpiarArticulo);
    filtros->addWidget(new QLabel(QStringLiteral("Lote :"), this), 0, 0);
    filtros->addWidget(EdLote, 0, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Partida :"), this), 0, 2);
    filtros->addWidget(EdPartida, 0, 3);
    filtros->addWidget(new QLabel(QStringLiteral("Articulo : "), this), 1, 0);
    filtros->addLayout(art, 1, 1, 1, 3);
    raiz->addLayout(filtros);
    connect(EdLote, &QLineEdit::returnPressed, this, [this] { Buscar(TBusquedaLote::Lote); });
    connect(EdPartida, &QLineEdit::returnPressed, this, [this] { Buscar(TBusquedaLote::Partida); });
    connect(BtnArticulo, &QPushButton::clicked, this, &TFrmLotesSeriesMuestra::ElegirArticulo);
    connect(
        BtnLimpiarArticulo, &QPushButton::clicked, this, &TFrmLotesSeriesMuestra::LimpiarArticulo);

    EdFiltro = CrearControl<QLineEdit>(this, "EdFiltro");
    EdFiltro->setPlaceholderText(QStringLiteral("Haga click aquí para determinar filtro"));
    // Filtering works on the rows already loaded, so typing here runs no query.
    connect(EdFiltro, &QLineEdit::textChanged, this, [this] { filtrar(); });
    raiz->addWidget(EdFiltro);
    Grilla = CrearTablaLectura(this, "GrdLotes",
        { QStringLiteral("Cod.Art."), QStringLiteral("Lote"), QStringLiteral("Vto.Lote"),
            QStringLiteral("Partida"), QStringLiteral("Vto.Partida"), QStringLiteral("Comprobante"),
            QStringLiteral("Id_Comp"), QStringLiteral("Id_Articulo"), QStringLiteral("IdEmpOUT"),
            QStringLiteral("Empresa") },
        QAbstractItemView::ExtendedSelection);
    // The columns from ColIdComp on are hidden but still filled: CeldaDobleClic reads the voucher
    // id from there. filtrar relies on the same boundary, so a new visible column belongs before
    // ColIdComp.
    for (int c = ColIdComp; c < ColCount; ++c)
        Grilla->setColumnHidden(c, true);
    Grilla->horizontalHeader()->setStretchLastSection(true);
    // filaCambiada uses LblEstado and BtnAceptar, which are created further down, so the grid must
    // not be given a current cell before they exist.
    connect(Grilla, &QTableWidget::currentCellChanged, this, [this] { filaCambiada(); });
    connect(
        Grilla, &QTableWidget::cellDoubleClicked, this, &TFrmLotesSeriesMuestra::CeldaDobleClic);
    raiz->addWidget(Grilla, 1);
    LblEstado = new QLabel(kSinFilas, this);
    LblEstado->setAlignment(Qt::AlignCenter);
    raiz->addWidget(LblEstado);

    auto *pie = new QHBoxLayout;
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    connect(BtnAceptar, &QPushButton::clicked, this, [this] {
        if (BtnAceptar->isEnabled())
            accept();
    });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    pie->addStretch();
    pie->addWidget(BtnAceptar);
    pie->addWidget(BtnCancelar);
    // Push buttons in a QDialog are auto-default, so Enter in a search box could also click one of
    // them.
    for (auto *b : { BtnAceptar, BtnCancelar, BtnArticulo, BtnLimpiarArticulo })
        b->setAutoDefault(false);
    raiz->addLayout(pie);
    PrepararFormArticulos(this);
    // With no rows yet, this disables the accept button and shows the prompt.
    filaCambiada();
    resize(820, 460);
}

int TFrmLotesSeriesMuestra::Buscar(TBusquedaLote campo)
{
    // Emptied before the connection is checked, so a search that can't run leaves no rows from the
    // previous one.
    Grilla->setRowCount(0);
    if (DtModConectado()) {
        try {
            auto q = ConsultaDtMod(SQLLotesPartidas(IdArt, campo));
            if (IdArt != 0)
                q->paramByName(QStringLiteral("articulo")).setAsInteger(IdArt);
            else
                q->paramByName(QStringLiteral("texto"))
                    .setAsString(PatronLotesPartidas(
                        (campo == TBusquedaLote::Partida ? EdPartida : EdLote)->text()));
            q->open();
            for (q->first(); !q->eof(); q->next()) {
                const int fila = Grilla->rowCount();
                Grilla->insertRow(fila);
                for (int c = 0; c < ColCount; ++c) {
                    const platform::Field &f = q->fieldByName(QLatin1String(kCampos[c]));
                    // A null expiry date becomes an empty cell; 5 March 2024 shows as 05/03/2024,
                    // and that is the form the filter box matches.
                    const QString t = (c == ColVtoLote || c == ColVtoPartida)
                        ? (f.isNull() ? QString()
                                      : f.asDate().toString(QStringLiteral("dd/MM/yyyy")))
                        : f.asString().trimmed();
                    Grilla->setItem(fila, c, new QTableWidgetItem(t));
                }
            }
        } catch (const platform::DatabaseError &e) {
            MsjError(QStringLiteral("No se pudieron buscar los lotes.\n") + e.message());
        }
    }
    // Newly inserted rows start out visible, so the filter text already typed has to be applied
    // again.
    filtrar();
    if (Grilla->rowCount() > 0) {
        Grilla->setCurrentCell(0, ColCodArticulo);
        // A search run before the dialog is shown leaves the focus alone.
        if (isVisible())
            Grilla->setFocus();
    }
    // An empty result sets no current cell, so the button and label can't depend on the grid's
    // signal.
    filaCambiada();
    return Grilla->rowCount();
}

void TFrmLotesSeriesMuestra::ElegirArticulo()
{
    TRArticulo a;
    // Cancelling, or coming back without an id, keeps the previous article and its rows.
    if (MostrarArticulos(ArtOrdXDescripcion, 2, QString(), {}, true, true, true, a)
            != QMessageBox::Ok
        || a.IdArticulo == 0)
        return;
    IdArt = a.IdArticulo;
    QString texto;
    GetCodYDescripcionArticulo(IdArt, texto);
    // For display only: Buscar goes by IdArt, not by this text.
    EdArticulo->setText(texto);
    Buscar();
}

// IdArt has to be 0 before Buscar runs, or the search would still go by article. The new search
// reads the lot box, whatever the batch box holds; if it is empty, the lot text excludes nothing.
void TFrmLotesSeriesMuestra::LimpiarArticulo()
{
    IdArt = 0;
    EdArticulo->clear();
    Buscar(TBusquedaLote::Lote);
}

void TFrmLotesSeriesMuestra::CeldaDobleClic(int fila, int columna)
{
    if (columna != ColComprobante || fila < 0 || !Grilla->item(fila, ColIdComp))
        return;
    // An empty or non-numeric cell converts to 0, and then nothing is opened.
    const qint64 id = Grilla->item(fila, ColIdComp)->text().toLongLong();
    if (id != 0)
        ServiciosExternosArticulos().AbrirComprobante(id, 0);
}

void TFrmLotesSeriesMuestra::filtrar()
{
    // The filter row narrows the rows shown to those with the text in a visible column.
    const QString t = EdFiltro->text().trimmed();
    for (int f = 0; f < Grilla->rowCount(); ++f) {
        // An empty filter shows each row without looking at its cells; otherwise the inner loop
        // stops at the first visible column that contains the text, ignoring case.
        bool ve = t.isEmpty();
        for (int c = 0; !ve && c < ColIdComp; ++c)
            ve = Grilla->item(f, c) && Grilla->item(f, c)->text().contains(t, Qt::CaseInsensitive);
        Grilla->setRowHidden(f, !ve);
    }
}

void TFrmLotesSeriesMuestra::filaCambiada()
{
    const bool hay = Grilla->rowCount() > 0;
    BtnAceptar->setEnabled(hay);
    LblEstado->setText(
        hay ? QStringLiteral("Lotes mostrados : %1").arg(Grilla->rowCount()) : kSinFilas);
}

void TFrmLotesSeriesMuestra::keyPressEvent(QKeyEvent *ev)
{
    // These keys call accept() directly instead of clicking the button, so they repeat its enabled
    // test; without it F2 would accept an empty grid.
    if (!AtenderTecla(ev,
            { { Qt::Key_F2,
                  [this] {
                      if (BtnAceptar->isEnabled())
                          accept();
                  } },
                { Qt::Key_Escape, [this] { reject(); } },
                { { Qt::Key_Return, Qt::Key_Enter }, [this] {
                     if (focusWidget() == Grilla && BtnAceptar->isEnabled())
                         accept();
                 } } }))
        QDialog::keyPressEvent(ev);
}

TModalResult MostrarLotesPartidas(const QString &titulo)
{
    // Declared before the dialog so that it is destroyed after it, which keeps the setting in
    // force for the dialog's whole life.
    TEnterComoTabGuard enter(false);
    TFrmLotesSeriesMuestra f(PropietarioDialogo());
    if (!titulo.isEmpty())
        f.setWindowTitle(titulo);
    // Closing the window by any route other than accept() counts as Cancel. The caller gets just
    // this result, not the selected rows.
    return f.exec() == QDialog::Accepted ? QMessageBox::Ok : QMessageBox::Cancel;
}
