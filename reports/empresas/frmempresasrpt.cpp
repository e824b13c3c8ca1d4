/*
 * Two company report dialogs, each built on a query that fills a read-only grid. The first runs a
 * statement handed to its opening method, and its F7 key or button calls a callback, assigned from
 * outside, that describes the report to preview. The second turns three combo choices into a
 * statement, previews the companies it finds and prints address labels for those same rows.
 * Printing consumes the preview: it reads the ids from the open query and then closes it, so each
 * print needs a preview before it.
 */
#include "reports/empresas/frmempresasrpt.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "printing/cartasetiquetas.h"
#include "printing/kzforms.h"
#include "reports/empresas/empresasrpt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmGrillaReporte::TFrmGrillaReporte(
    QWidget *owner, const QString &caption, const QString &leyendaReporte)
    : TFrmDlgBase(owner, caption, false)
{
    auto *v = new QVBoxLayout(this);
    MyQuery = CrearConsultaDtMod(this, "MyQuery");
    DBGrid = CrearControl<platform::DataGrid>(this, "DBGrid");
    DBGrid->setEditable(false);
    v->addWidget(DBGrid, 1);
    LblEstado = CrearControl<QLabel>(this, "StatusBar");
    v->addWidget(LblEstado);
    BtnReporte = CrearControl<QPushButton>(this, "BtnReporte", leyendaReporte);
    FilaBotones()->insertWidget(0, BtnReporte);
    v->addLayout(FilaBotones());
    connect(BtnReporte, &QPushButton::clicked, this, [this] { MostrarReporte(); });
    resize(820, 480);
}

// On an empty result it returns before the grid is touched, with the query still open; otherwise
// the grid gets the given columns and the cursor rests on the first row.
bool TFrmGrillaReporte::Abrir(const TSqlGrilla &sql, const QList<QPair<QString, QString>> &columnas)
{
    MyQuery->setSql(sql.Lineas);
    LigarSqlGrilla(*MyQuery, sql);
    MyQuery->open();
    if (MyQuery->isEmpty())
        return false;
    MostrarColumnas(DBGrid, MyQuery, columnas);
    MyQuery->first();
    return true;
}

void TFrmGrillaReporte::MostrarReporte()
{
    // Reporte may be unset, and calling an empty std::function throws std::bad_function_call, so
    // the key and the button do nothing until it is assigned.
    if (!Reporte)
        return;
    MostrarReporteGrilla(Reporte());
    // Building the report can move the cursor of MyQuery, which the grid shares, so it goes back
    // to the first row.
    MyQuery->first();
}

bool TFrmGrillaReporte::TeclaDialogo(QKeyEvent *ev)
{
    // Ctrl+F7 and Alt+F7 fall through to the base class; Shift+F7 still opens the report, as Shift
    // is not tested.
    if (ev->key() == Qt::Key_F7 && !(ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        MostrarReporte();
        return true;
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}

TfrmEtiquetasEmpresas::TfrmEtiquetasEmpresas(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Impresión de Etiquetas"), false)
{
    setObjectName(QStringLiteral("frmEtiquetasEmpresas"));
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    CboClase = CrearControl<QComboBox>(this, "CboClase");
    CboCategoria = CrearControl<QComboBox>(this, "CboCategoria");
    CboOrden = CrearControl<QComboBox>(this, "CboOrden");
    CboOrden->addItems({ QStringLiteral("Codigo"), QStringLiteral("Nombre") });
    g->addWidget(new QLabel(QStringLiteral("Clase"), this), 0, 0);
    g->addWidget(CboClase, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Categoría"), this), 1, 0);
    g->addWidget(CboCategoria, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Orden"), this), 2, 0);
    g->addWidget(CboOrden, 2, 1);
    BtnPrevisualizar
        = CrearControl<QPushButton>(this, "BtnPrevisualizar", QStringLiteral("Previsualizar"));
    g->addWidget(BtnPrevisualizar, 3, 1);
    v->addLayout(g);
    v->addWidget(new QLabel(QStringLiteral("Previsualización de Empresas"), this));
    MyQEmpresas = CrearConsultaDtMod(this, "MyQEmpresas");
    DBGrid = CrearControl<platform::DataGrid>(this, "DBGrid");
    DBGrid->setEditable(false);
    v->addWidget(DBGrid, 1);
    BtnImprimir = CrearControl<QPushButton>(this, "BtnImprimir", QStringLiteral("&Imprimir [F7]"));
    FilaBotones()->insertWidget(0, BtnImprimir);
    v->addLayout(FilaBotones());
    ConectarClics(this,
        { { BtnPrevisualizar, &TfrmEtiquetasEmpresas::Previsualizar },
            { BtnImprimir, &TfrmEtiquetasEmpresas::Imprimir } });

    // The entity's classes and its active categories.
    CboClase->addItem(QStringLiteral("Todas"), QStringLiteral("*"));
    // The statement leaves out Tipo '*' because the item added just above already carries that
    // value; a row with it would repeat the choice.
    auto clases = ConsultaDtMod({ QStringLiteral("SELECT Tipo, Nombre FROM Empresas_Clases"),
        QStringLiteral("WHERE Id_Entidad = :ent AND Activo AND Tipo <> '*' ORDER BY Orden") });
    clases->paramByName(QStringLiteral("ent")).setAsInteger(GetIdEntidad());
    clases->open();
    for (clases->first(); !clases->eof(); clases->next())
        CboClase->addItem(
            TextoCampo(*clases, "Nombre").trimmed(), TextoCampo(*clases, "Tipo").trimmed());
    // Previsualizar sends the item's data, not its caption, so this entry reaches
    // SqlEtiquetasEmpresas as category 0.
    CboCategoria->addItem(QStringLiteral("Todas"), 0);
    auto cats = ConsultaDtMod({ QStringLiteral("SELECT Id_Categoria, Categoria FROM "
                                               "Empresas_Categorias"),
        QStringLiteral("WHERE Estado = 20 ORDER BY Categoria") });
    cats->open();
    for (cats->first(); !cats->eof(); cats->next())
        CboCategoria->addItem(
            TextoCampo(*cats, "Categoria").trimmed(), EnteroCampo(*cats, "Id_Categoria"));
    resize(560, 520);
}

void TfrmEtiquetasEmpresas::Previsualizar()
{
    const QString clase = CboClase->currentData().toString();
    // Only the first character of the class value is passed on; an empty value falls back to '*',
    // as at(0) needs at least one character. Order index 1 is "Nombre", so the last argument is
    // true for that entry.
    const TSqlGrilla sql = SqlEtiquetasEmpresas(clase.isEmpty() ? QChar(u'*') : clase.at(0),
        quint16(CboCategoria->currentData().toInt()), CboOrden->currentIndex() == 1);
    MyQEmpresas->setSql(sql.Lineas);
    LigarSqlGrilla(*MyQEmpresas, sql);
    MyQEmpresas->open();
    MostrarColumnas(DBGrid, MyQEmpresas,
        { { QStringLiteral("Codigo"), QStringLiteral("Codigo") },
            { QStringLiteral("Nombre"), QStringLiteral("Nombre") } });
}

void TfrmEtiquetasEmpresas::Imprimir()
{
    if (!MyQEmpresas->isActive()) {
        MsjInformacion(QStringLiteral("Previsualice las empresas antes de imprimir."));
        return;
    }
    QStringList ids;
    for (MyQEmpresas->first(); !MyQEmpresas->eof(); MyQEmpresas->next())
        ids << QString::number(EnteroCampo(*MyQEmpresas, "Id_Empresa"));
    // Closed before AbrirFormularioEtiqueta is asked, so even when that returns false the preview
    // is spent and the next attempt gets the message above. The ids are already gathered by then,
    // joined as in "12,15" for the printing call.
    MyQEmpresas->close();
    if (ids.isEmpty())
        return;
    if (AbrirFormularioEtiqueta(1))
        ImprimirEtiquetasEmpresas(QStringLiteral("EtiClientes"), ids.join(u','));
}

bool TfrmEtiquetasEmpresas::TeclaDialogo(QKeyEvent *ev)
{
    if (ev->key() == Qt::Key_F7 && !(ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        Imprimir();
        return true;
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}
