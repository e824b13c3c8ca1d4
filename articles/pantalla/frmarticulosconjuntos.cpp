/*
 * Maintains the category sets in a list with an edit panel and prints them. MostrarFila copies the
 * current row to the controls, and LeerControles checks them and writes them back to the dataset.
 * AntesDeGrabar then diverts a new set to InsertarConjuntoRubros, while changes to existing sets
 * are posted by the dataset itself. m_idGrabado carries the id of a new set to the next refresh,
 * where the list moves to it. The report is built from a query of its own, apart from the list.
 */
#include "articles/pantalla/frmarticulosconjuntos.h"

#include "articles/conjuntosrubros.h"
#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/frmarticulosrubrosmuestra.h"
#include "articles/pantalla/listaentidad.h"
#include "articles/reportesarticulos.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/appmsg.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <utility>

using namespace platform::report;
using namespace reportesarticulos;

namespace {

// Shared by the warning on leaving the box empty and by the error that stops the save.
const QString kMsjRubrosVacios = QStringLiteral("Debe Asignar los Rubro a Incluir.");

QValidator *filtroRubros(QObject *padre)
{
    // This limits the characters, not their arrangement: text such as ",,-" can be typed, so
    // LeerControles checks the whole with TextoRubrosValido before saving. The validator belongs
    // to padre and is freed with it.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,\\-]*")), padre);
}

} // namespace

TFrmArticulosConjuntos::TFrmArticulosConjuntos(QWidget *owner)
    : TFrmListaABMColumnas(owner, QStringLiteral("Conjuntos"),
        { QStringLiteral("Id_Conjunto"),
            { { QStringLiteral("CodConjunto"), QStringLiteral("Código") },
                { QStringLiteral("Nombre"), QStringLiteral("Nombre") },
                { QStringLiteral("Activo"), QStringLiteral("Activo") } } })
{
    setObjectName(QStringLiteral("FrmArticulosConjuntos"));
    MyQConjuntos = CrearListaEditableEntidad(
        this, "MyQConjuntos", QStringLiteral("Articulos_Conjuntos"), QStringLiteral("CodConjunto"));
    // Lista and MyQConjuntos are the same dataset, so what the base class does through Lista
    // happens to this one.
    Lista = MyQConjuntos;

    DBEdtCodigo = CrearEdit(Panel, "DBEdtCodigo", 6);
    // The code is assigned by NuevoRegistro, and LeerControles never writes this box back to the
    // row.
    DBEdtCodigo->setReadOnly(true);
    DBEdtCodigo->setValidator(filtroRubros(DBEdtCodigo));
    DBEdtNombre = CrearEdit(Panel, "DBEdtNombre", 80);
    DBEdtRubros = CrearEdit(Panel, "DBEdtRubros", 255);
    DBEdtRubros->setValidator(filtroRubros(DBEdtRubros));
    // Lets eventFilter see this box lose the focus.
    DBEdtRubros->installEventFilter(this);
    BtnRubros = CrearBoton(Panel, "BtnRubros", QStringLiteral("&Rubros"));
    DBChkActivo = CrearControl<QCheckBox>(Panel, "DBChkActivo", QStringLiteral("Activo"));
    DBMemNota = CrearControl<QPlainTextEdit>(Panel, "DBMemNota");
    DBMemNota->setMaximumHeight(70);
    DisponerFilas(Panel,
        { { "Código :", DBEdtCodigo }, { "Nombre :", DBEdtNombre },
            { "Seleccione los Rubros a Incluir entre 0-2047", { DBEdtRubros, BtnRubros } },
            { "", DBChkActivo }, { "Nota :", DBMemNota } });

    AgregarBotones(
        FilaBotones(), this, { { BtnImprime, "BtnImprime", QStringLiteral("&Imprime") } }, 0);
    BtnImprime->setToolTip(QStringLiteral("Emite Reporte de Rubros Activos"));

    connect(BtnRubros, &QPushButton::clicked, this, &TFrmArticulosConjuntos::ElegirRubros);
    connect(BtnImprime, &QPushButton::clicked, this, &TFrmArticulosConjuntos::Imprimir);
    connect(
        MyQConjuntos, &platform::Dataset::newRecord, this, &TFrmArticulosConjuntos::NuevoRegistro);
    // The handler runs inside the post, before the row is stored, which is what allows
    // AntesDeGrabar to replace the insert.
    connect(
        MyQConjuntos, &platform::Dataset::beforePost, this, &TFrmArticulosConjuntos::AntesDeGrabar);
    // The "Activo" cell is a check box that is stored at once.
    connect(Grilla, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        // Ignored during an edit, where the panel's own check box sets the value. The clicked
        // column is translated to its field, so the test does not depend on where the column is
        // displayed.
        if (!Editando()
            && Grilla->fieldIndex(i.column())
                == MyQConjuntos->fieldByName(QStringLiteral("Activo")).index())
            AlternarActivo();
    });
    connect(MyQConjuntos, &platform::Dataset::stateChanged, this,
        &TFrmArticulosConjuntos::HabilitarBotones);
    connect(MyQConjuntos, &platform::Dataset::afterRefresh, this, [this] {
        if (m_idGrabado != 0) {
            // The id is cleared as it is read, so it moves the list once; later refreshes find 0
            // and leave the position alone.
            const qint64 id = std::exchange(m_idGrabado, 0);
            MyQConjuntos->locate(QStringLiteral("Id_Conjunto"), id);
        }
    });
    resize(560, 520);
}

void TFrmArticulosConjuntos::Preparar()
{
    Abrir(true);
    // The field stays boolean for the code, which reads it with asBoolean; these are the texts
    // shown for it.
    MyQConjuntos->fieldByName(QStringLiteral("Activo"))
        .setDisplayValues(QStringLiteral("Sí"), QStringLiteral("No"));
    PrepararFormArticulos(this);
}

QWidget *TFrmArticulosConjuntos::CampoFoco() const
{
    // The code box is read-only, so the name is the first thing the user can type.
    return DBEdtNombre;
}

void TFrmArticulosConjuntos::NuevoRegistro()
{
    MyQConjuntos->fieldByName(QStringLiteral("Id_Entidad")).setAsInteger(GetIdEntidad());
    MyQConjuntos->fieldByName(QStringLiteral("Id_Sucursal")).setAsInteger(GetIdSucursal());
    MyQConjuntos->fieldByName(QStringLiteral("Activo")).setAsBoolean(true);
    // The number is a proposal, since another user adding a set at the same time may be given the
    // same one; that is why it is checked again on storing.
    MyQConjuntos->fieldByName(QStringLiteral("CodConjunto"))
        .setAsInteger(ProximoCodConjunto(DtMod->MyConnection, GetIdEntidad()));
    // A new set starts with the whole range named in the panel's label, which the user can narrow.
    MyQConjuntos->fieldByName(QStringLiteral("ConjuntoRubros"))
        .setAsString(QStringLiteral("0-2047"));
}

void TFrmArticulosConjuntos::MostrarFila()
{
    // The edit state counts as well, because a first set being added to an empty list has values
    // to show before any row is stored.
    const bool hay = MyQConjuntos->isActive() && (!MyQConjuntos->isEmpty() || Editando());
    // Without a row (a closed or empty list) the controls are blanked.
    const auto textoFila
        = [&](const char *columna) { return hay ? TextoCampo(*MyQConjuntos, columna) : QString(); };
    DBEdtCodigo->setText(textoFila("CodConjunto"));
    DBEdtNombre->setText(textoFila("Nombre"));
    DBEdtRubros->setText(textoFila("ConjuntoRubros"));
    DBChkActivo->setChecked(hay && MyQConjuntos->fieldByName(QStringLiteral("Activo")).asBoolean());
    DBMemNota->setPlainText(textoFila("Nota"));
    HabilitarBotones();
}

// Runs on changes of the dataset's state and whenever MostrarFila shows a row. Adding and printing
// need no edit in progress; editing and deleting also need a row. With an open, empty list, for
// example, Nuevo and Imprime are enabled while Edita and Elimina are not.
void TFrmArticulosConjuntos::HabilitarBotones()
{
    const bool editando = Editando();
    const bool hay = MyQConjuntos->isActive() && !MyQConjuntos->isEmpty();
    BtnNuevo->setEnabled(!editando);
    BtnEdita->setEnabled(hay && !editando);
    BtnElimina->setEnabled(hay && !editando);
    BtnImprime->setEnabled(!editando);
}

void TFrmArticulosConjuntos::LeerControles()
{
    const QString rubros = DBEdtRubros->text().trimmed();
    if (!TextoRubrosValido(rubros)) {
        // Refused before anything is written: the row stays in edit with what the user typed.
        DBEdtRubros->setFocus();
        // Empty and malformed text get different messages. The exception leaves the method before
        // the fields below are assigned, so a caller must let it stop the save.
        throw platform::DatabaseError(rubros.isEmpty()
                ? kMsjRubrosVacios
                : QStringLiteral("Valor Incorrecto en Rubros. Ej.: 0-2047"));
    }
    MyQConjuntos->fieldByName(QStringLiteral("Nombre")).setAsString(DBEdtNombre->text().trimmed());
    MyQConjuntos->fieldByName(QStringLiteral("ConjuntoRubros")).setAsString(rubros);
    MyQConjuntos->fieldByName(QStringLiteral("Activo")).setAsBoolean(DBChkActivo->isChecked());
    MyQConjuntos->fieldByName(QStringLiteral("Nota")).setAsString(DBMemNota->toPlainText());
}

void TFrmArticulosConjuntos::AntesDeGrabar()
{
    // Changes to an existing set, including those of AlternarActivo, leave here and are posted by
    // the dataset.
    if (MyQConjuntos->state() != platform::DatasetState::Insert)
        return;
    // A new set is stored under the table's lock, where its code is checked again.
    TRConjuntoRubros c;
    // The record is filled from the dataset and not from the controls, so it carries the entity,
    // branch and code set by NuevoRegistro as well as what LeerControles wrote.
    c.IdEntidad = EnteroCampo(*MyQConjuntos, "Id_Entidad");
    c.IdSucursal = int(EnteroCampo(*MyQConjuntos, "Id_Sucursal"));
    c.CodConjunto = int(EnteroCampo(*MyQConjuntos, "CodConjunto"));
    c.Nombre = TextoCampo(*MyQConjuntos, "Nombre");
    c.ConjuntoRubros = TextoCampo(*MyQConjuntos, "ConjuntoRubros");
    c.Nota = TextoCampo(*MyQConjuntos, "Nota");
    c.Activo = Campo(*MyQConjuntos, "Activo").asBoolean();
    // If the insert throws, neither this assignment nor the cancel happens, so no id is remembered
    // for a set that was not stored.
    m_idGrabado = InsertarConjuntoRubros(DtMod->MyConnection, c);
    MyQConjuntos->cancel(); // stored: the dataset's own insert is not run
}

bool TFrmArticulosConjuntos::eventFilter(QObject *obj, QEvent *ev)
{
    // This is a reminder while editing; the save itself is refused by LeerControles. The event
    // still goes on to the base class, so the box completes its normal handling of the lost focus.
    if (obj == DBEdtRubros && ev->type() == QEvent::FocusOut && Editando()
        && DBEdtRubros->text().trimmed().isEmpty()) {
        MsjInformacion(kMsjRubrosVacios);
        DBEdtRubros->setFocus();
    }
    return TFrmListaABM::eventFilter(obj, ev);
}

void TFrmArticulosConjuntos::AlternarActivo()
{
    if (MyQConjuntos->isEmpty())
        return;
    try {
        // The change goes straight through the dataset without LeerControles, so the texts in the
        // panel take no part in it.
        MyQConjuntos->edit();
        platform::Field &activo = MyQConjuntos->fieldByName(QStringLiteral("Activo"));
        activo.setAsBoolean(!activo.asBoolean());
        MyQConjuntos->post();
    } catch (const platform::DatabaseError &e) {
        // The failed edit is dropped before the message appears, so the list is not left in edit
        // state behind it.
        MyQConjuntos->cancel();
        MsjError(e.message());
    }
    // Brings the panel's check box into line with the row after either outcome.
    MostrarFila();
}

void TFrmArticulosConjuntos::ElegirRubros()
{
    QString codigos;
    // Cancelling and accepting without a choice both leave the box and the remembered categories
    // as they were.
    if (SeleccionarRubroArticulo(true, false, codigos) != QMessageBox::Ok || codigos.isEmpty())
        return;
    RubrosElegidos = codigos;
    RubrosElegidosExpandidos = ExpandirListaCodigos(codigos);
    // Picking categories while browsing starts an edit of the current row. The choice goes into
    // the box and reaches the row when LeerControles runs, so it can still be cancelled.
    if (!Editando())
        MyQConjuntos->edit();
    DBEdtRubros->setText(codigos);
}

QString TFrmArticulosConjuntos::PreguntaEliminar()
{
    // For a set 12 named Bebidas the question reads "Seguro el conjunto : 12 : Bebidas ?".
    return QStringLiteral("Seguro el conjunto : ")
        + MyQConjuntos->fieldByName(QStringLiteral("CodConjunto")).asString()
        + QStringLiteral(" : ") + MyQConjuntos->fieldByName(QStringLiteral("Nombre")).asString()
        + QStringLiteral(" ?");
}

void TFrmArticulosConjuntos::Imprimir()
{
    // The button is disabled during an edit, but the method is public and keeps the rule for other
    // callers too.
    if (Editando())
        return;
    // The grid has no dataset until the preview returns. Standard exceptions are caught below so
    // that the grid is attached again after a failure as well.
    Grilla->setDataset(nullptr);
    try {
        Report r;
        ArmarReporteConjuntos(r);
        ServiciosExternosEmpresas().ArmarEncabezadoListado(r);
        r.preview(1, this);
    } catch (const std::exception &e) {
        MsjError(QString::fromStdString(e.what()));
    }
    Grilla->setDataset(MyQConjuntos);
    Grilla->datasetModel()->refreshColumns();
    // The list ends on its first row; the position held before printing is not kept.
    MyQConjuntos->first();
}

// Fills r with a page header and one detail band per set. It uses nothing from the form, so it can
// be called without one, and it prints the sets as stored, without edits still in progress.
void ArmarReporteConjuntos(Report &r)
{
    const QString titulo = QStringLiteral("Conjuntos de Rubros / Familias de Productos");
    r.title = titulo;
    r.margins = QMarginsF(Margen, Margen, Margen, Margen);

    Band &cab = r.addBand(BandKind::PageHeader, 96);
    fixedLabel(cab, QStringLiteral("QRLblFecha"), TextoFecha(), QRectF(Ancho - 200, 0, 200, 16),
        Fuente(8), Align::Right);
    fixedLabel(cab, QStringLiteral("QRLblTitulo"), titulo, QRectF(0, 48, Ancho - 130, 20),
        Fuente(12, true));
    Label *pagina = fixedLabel(cab, QStringLiteral("QRLblPagina"), {},
        QRectF(Ancho - 120, 50, 120, 16), Fuente(8), Align::Right);
    // The label's text is set just before the header prints on a page. Pages count from 0 here, so
    // the first one reads "Página 1".
    cab.beforePrint = [pagina](Band &, const PrintContext &ctx) {
        pagina->text = QStringLiteral("Página ") + QString::number(ctx.page + 1);
    };
    fixedLabel(cab, QStringLiteral("QRLblConjunto"), QStringLiteral("Conjunto"),
        QRectF(0, 74, 70, 16), Fuente(9, true));
    fixedLabel(cab, QStringLiteral("QRLblNombre"),
        QStringLiteral("Nombre    /    Rubros Incluidos    /    Nota"), QRectF(80, 74, 520, 16),
        Fuente(9, true));
    fixedLabel(cab, QStringLiteral("QRLblActivo"), QStringLiteral("Activo"),
        QRectF(Ancho - 60, 74, 60, 16), Fuente(9, true), Align::Center);
    Regla(cab, 92);

    // The text from FiltroPtosVtaDenegados is the whole condition after WHERE, so it has to be a
    // complete expression and cannot be empty.
    auto q = LeerDtMod({ QStringLiteral("SELECT CodConjunto, Nombre, ConjuntoRubros, Nota, Activo"),
        QStringLiteral("FROM Articulos_Conjuntos"),
        QStringLiteral("WHERE ") + FiltroPtosVtaDenegados(33, QString()),
        QStringLiteral("ORDER BY CodConjunto") });
    constexpr double kRenglon = 15;
    for (q->first(); !q->eof(); q->next()) {
        // Name, categories and every line of the note, each on a line of its own.
        QStringList lineas { q->fieldByName(QStringLiteral("Nombre")).asString(),
            q->fieldByName(QStringLiteral("ConjuntoRubros")).asString() };
        // Trimming keeps blank lines at the end of a note from making the band taller, and a note
        // of blanks adds no line.
        const QString nota = q->fieldByName(QStringLiteral("Nota")).asString().trimmed();
        if (!nota.isEmpty())
            lineas << nota.split(QRegularExpression(QStringLiteral("\r?\n")));
        // The band grows with its lines. Name, categories and a note of one line make 3 lines: 15
        // * 3 + 6 = 51. The last line then ends at 1 + 15 * 3 = 46, above the rule drawn at 49.
        Band &b = r.addBand(BandKind::Detail, kRenglon * double(lineas.size()) + 6);
        fixedLabel(b, QStringLiteral("QRDBTxtCodConjunto"),
            q->fieldByName(QStringLiteral("CodConjunto")).asString(), QRectF(0, 1, 70, kRenglon),
            Fuente(9, true));
        // The first line, the name, is bold at size 9 and the others are plain at 8. Starting at
        // 80 with a width of Ancho - 150, the text ends 10 units before the "Activo" column.
        for (int i = 0; i < lineas.size(); ++i)
            fixedLabel(b, QStringLiteral("QRDBTxtLinea%1").arg(i), lineas[i],
                QRectF(80, 1 + kRenglon * i, Ancho - 150, kRenglon),
                Fuente(i == 0 ? 9 : 8, i == 0));
        fixedLabel(b, QStringLiteral("QRDBTxtActivo"),
            q->fieldByName(QStringLiteral("Activo")).asBoolean() ? QStringLiteral("Sí")
                                                                 : QStringLiteral("No"),
            QRectF(Ancho - 60, 1, 60, kRenglon), Fuente(9), Align::Center);
        auto *regla = b.add<Shape>();
        regla->rect = QRectF(0, b.height - 2, Ancho, 0.5);
        regla->fill = Qt::black;
    }
}

TModalResult MostrarConjuntosArticulos()
{
    TEnterComoTabGuard enter(false);
    TDialogoTemporal<TFrmArticulosConjuntos> f(PropietarioDialogo());
    // The constructor does not open the list; Preparar does, so it has to come before the form is
    // run.
    f->Preparar();
    return f.Ejecutar();
}
