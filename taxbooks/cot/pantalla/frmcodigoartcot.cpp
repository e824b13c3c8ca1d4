/*
 * Modal picker over kztables.COTNomenclador that hands back one code and its description. The
 * constructor opens the query and ties it to the grid; from then on the query's current row is the
 * selection: Posicionar and Buscar move it, CodigoActual and DescripcionActual read it, and
 * Validar judges it. SeleccionarCodigoArtCOT runs the whole sequence for a caller. When the query
 * fails to open the dialog is still built, which is why these methods test isActive before
 * touching the rows.
 */
#include "taxbooks/cot/pantalla/frmcodigoartcot.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "platform/datagrid.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/gridemptytext.h"
#include "session/comandosprincipal.h"
#include "taxbooks/cot/dtarbacot.h"
#include "vouchers/pantalla/filtrogrilla.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Final codes stand out: bold white on orange, the selected one on dark grey.
class TDelegadoFinales : public QStyledItemDelegate
{
public:
    TDelegadoFinales(platform::Query *q, QObject *padre)
        : QStyledItemDelegate(padre)
        , m_q(q)
    { }

    void paint(
        QPainter *p, const QStyleOptionViewItem &opcion, const QModelIndex &indice) const override
    {
        // Looked up by name at each paint; without that field the index is -1 and the cell is
        // drawn in the ordinary way. The view's row number is used directly as the query's row, so
        // the two must stay in step.
        const int campo = m_q->findField(QStringLiteral("CodNomenclador"))
            ? m_q->findField(QStringLiteral("CodNomenclador"))->index()
            : -1;
        if (campo < 0 || !EsCodigoFinalCOT(m_q->valueAt(indice.row(), campo).toString())) {
            QStyledItemDelegate::paint(p, opcion, indice);
            return;
        }
        // The received option is const, so a copy is filled by initStyleOption with the cell's
        // text and alignment, which the hand drawing below needs.
        QStyleOptionViewItem o(opcion);
        initStyleOption(&o, indice);
        const bool elegida = o.state & QStyle::State_Selected;
        p->fillRect(o.rect, elegida ? QColor(0x36, 0x36, 0x36) : QColor(255, 184, 113));
        o.font.setBold(true);
        p->setFont(o.font);
        p->setPen(elegida ? o.palette.color(QPalette::HighlightedText) : QColor(Qt::white));
        p->drawText(o.rect.adjusted(3, 0, -3, 0), int(o.displayAlignment), o.text);
    }

private:
    // Borrowed, not owned: paint reads it on each call, so it has to live as long as the delegate
    // is in use.
    platform::Query *m_q;
};

} // namespace

TFrmCodigoArtCOT::TFrmCodigoArtCOT(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("ARBA - NOMENCLADOR DE RUBROS/CAPITULOS"), false)
{
    LblBuscador = CrearControl<QLabel>(this, "LblBuscador",
        QStringLiteral("<a href=\"buscador\">ARBA - BUSCARDOR DE CODIGO POR PALABRA</a>"));
    LblBuscador->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The href of the label is just a marker; the page opened comes from
    // UrlBuscadorNomencladorCOT.
    connect(LblBuscador, &QLabel::linkActivated, this,
        [] { AbrirPaginaWeb(UrlBuscadorNomencladorCOT()); });
    EdBuscar = CrearControl<QLineEdit>(this, "EdBuscar");
    BtnBuscar = CrearControl<QPushButton>(this, "BtnBuscar", QStringLiteral("Buscar"));
    // An auto-default button of a Qt dialog can answer Enter by itself; turned off so that
    // TeclaDialogo decides what Enter does.
    BtnBuscar->setAutoDefault(false);
    connect(BtnBuscar, &QPushButton::clicked, this, &TFrmCodigoArtCOT::Buscar);

    MyQNomenclador = CrearConsultaDtMod(this, "MyQNomenclador");
    MyQNomenclador->setSql({ QStringLiteral("SELECT CodNomenclador, Descripcion"),
        QStringLiteral("FROM kztables.COTNomenclador"),
        QStringLiteral("ORDER BY CodNomenclador") });
    MyQNomenclador->setReadOnly(true);
    DBGrid = CrearGrillaDatos(this, "DBGrid");
    try {
        MyQNomenclador->open();
    } catch (const platform::DatabaseError &e) {
        MsjError(e.message());
    }
    MostrarColumnas(DBGrid, MyQNomenclador,
        { { QStringLiteral("CodNomenclador"), QStringLiteral("Codigo") },
            { QStringLiteral("Descripcion"), QStringLiteral("Descripcion") } },
        QStringLiteral("Descripcion"));
    DBGrid->setItemDelegate(new TDelegadoFinales(MyQNomenclador, DBGrid));
    platform::setGridEmptyText(DBGrid, QStringLiteral("Sin datos"))
        ->setObjectName(QStringLiteral("DBGridSinDatos"));
    EdtFiltro = CrearFiltroGrilla(this, DBGrid);
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { Aceptar(); });

    auto *busqueda = new QHBoxLayout;
    busqueda->addWidget(new QLabel(QStringLiteral("Buscar :"), this));
    busqueda->addWidget(EdBuscar, 1);
    busqueda->addWidget(BtnBuscar);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(LblBuscador);
    raiz->addLayout(busqueda);
    raiz->addWidget(EdtFiltro);
    raiz->addWidget(DBGrid, 1);
    raiz->addLayout(FilaBotones());
    resize(720, 520);
    EdBuscar->setFocus();
}

void TFrmCodigoArtCOT::Posicionar(const QString &codigo)
{
    if (!MyQNomenclador->isActive())
        return;
    // A blank code skips the search through the short circuit. Blank or missing, first() then
    // gives the grid a definite current row.
    if (codigo.trimmed().isEmpty()
        || !MyQNomenclador->locate(QStringLiteral("CodNomenclador"), codigo.trimmed()))
        MyQNomenclador->first();
}

void TFrmCodigoArtCOT::Buscar()
{
    if (MyQNomenclador->isActive() && !EdBuscar->text().trimmed().isEmpty())
        MyQNomenclador->locate(QStringLiteral("Descripcion"), EdBuscar->text().trimmed(),
            platform::LocateOptions(platform::LocatePartialKey | platform::LocateCaseInsensitive));
    // The focus moves even when the box was blank and nothing was searched. That changes the next
    // Enter: TeclaDialogo accepts the grid's row instead of searching again.
    DBGrid->setFocus();
}

QString TFrmCodigoArtCOT::CodigoActual() const
{
    // Without a current row there is no field to read, so the answer is an empty code.
    if (!MyQNomenclador->isActive() || MyQNomenclador->isEmpty())
        return QString();
    return TextoCampo(*MyQNomenclador, u"CodNomenclador").trimmed();
}

QString TFrmCodigoArtCOT::DescripcionActual() const
{
    if (!MyQNomenclador->isActive() || MyQNomenclador->isEmpty())
        return QString();
    return TextoCampo(*MyQNomenclador, u"Descripcion");
}

// Keeps the intermediate levels of the nomenclator from being accepted; they are listed in the
// grid like the final codes, so the check has to be made here.
bool TFrmCodigoArtCOT::Validar()
{
    const QString codigo = CodigoActual();
    if (EsCodigoFinalCOT(codigo))
        return true;
    MsjError(QStringLiteral("Codigo (") + codigo
        + QStringLiteral(") intermedio invalido, debe seleccionar un codigo final."));
    return false;
}

// The modifier test comes first, so Ctrl+Enter and Alt+Enter go straight to the base class, as
// does a key that AtenderTecla does not take.
bool TFrmCodigoArtCOT::TeclaDialogo(QKeyEvent *ev)
{
    // Enter (without Ctrl or Alt) takes the code from the grid and searches from the boxes.
    return (!(ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
               && AtenderTecla(ev,
                   { { { Qt::Key_Return, Qt::Key_Enter },
                       [this] {
                           if (DBGrid->hasFocus())
                               Aceptar();
                           else
                               Buscar();
                       } } }))
        || TFrmDlgBase::TeclaDialogo(ev);
}

TModalResult SeleccionarCodigoArtCOT(QString &codigo, QString &descripcion)
{
    // Held for the whole call: inside this dialog Enter searches or accepts, so it must not act as
    // a Tab between fields.
    const TEnterComoTabGuard enter(false);
    TDialogoTemporal<TFrmCodigoArtCOT> dlg(PropietarioDialogo());
    dlg->Posicionar(codigo);
    const TModalResult r = dlg.Ejecutar();
    // The pointer is tested again after the modal run, so a dialog destroyed meanwhile is not
    // read. On a result other than Ok both arguments keep the caller's values.
    if (r == QMessageBox::Ok && dlg.get()) {
        codigo = dlg->CodigoActual();
        descripcion = dlg->DescripcionActual();
    }
    return r;
}
