/*
 * Builds the four-tab editor of one subscription and turns its buttons into database writes
 * followed by a fresh read of the affected list. EditarAbono sets IdAbono and calls Abrir, which
 * fills the combos, loads the row into Abono and shows the lists. Abono holds the row as last read
 * or written: the controls are compared with it to decide whether the general data need writing.
 * Grids carry record ids hidden in their cells, and the button handlers find their record through
 * the current row. While m_llenando is true, changes made by code to the company grid are not
 * taken for the user's ticks.
 */
#include "operations/abonos/frmabonosabm.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmdlgbase.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/importesreglas.h"
#include "foundation/kzfechas.h"
#include "foundation/kznumeros.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "operations/abonos/dialogosabonos.h"
#include "operations/abonos/facturacionabonos.h"
#include "operations/skinentidad.h"
#include "platform/db/query.h"
#include "vouchers/registroscomprobantes.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// The values are the tab indexes of Solapas, so they must follow the order of the addTab calls in
// the constructor; setCurrentIndex, setTabEnabled and the status message rely on it.
enum Solapa { Datos = 0, Items = 1, Empresas = 2, Periodos = 3 };

const QString kSinImpuestos
    = QStringLiteral("Todos los importes estan establecidos sin impuesto alguno");
const QString kSoloConCuenta
    = QStringLiteral("Solo se asociarán las Empresas con Cuenta Corriente");

// The caption is read as UTF-8 because some captions have accented letters; the object name is
// plain ASCII.
QPushButton *Boton(QWidget *padre, const char *leyenda, const char *nombre)
{
    auto *b = new QPushButton(QString::fromUtf8(leyenda), padre);
    b->setObjectName(QLatin1String(nombre));
    return b;
}

QTableWidget *Grilla(QWidget *padre, const char *nombre, const QStringList &titulos)
{
    QTableWidget *g = CrearGrillaLectura(titulos, padre);
    g->setObjectName(QLatin1String(nombre));
    return g;
}

// The id travels in Qt::UserRole, unseen by the user. Column 0 must hold the key of the row's
// record, since IdFila reads it there; another column may hold a different id, as column 1 does
// with the article or the company for the double click. The grid takes ownership of the item, and
// the returned pointer is valid only until the grid is emptied.
QTableWidgetItem *Celda(QTableWidget *g, int fila, int columna, const QString &texto, qint64 id)
{
    auto *item = new QTableWidgetItem(texto);
    item->setData(Qt::UserRole, id);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    g->setItem(fila, columna, item);
    return item;
}

// The key of the current row, or 0 when no row is current; callers treat 0 as nothing chosen.
qint64 IdFila(const QTableWidget *g)
{
    const QTableWidgetItem *item = g->currentRow() < 0 ? nullptr : g->item(g->currentRow(), 0);
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

// The current row's text in that column, empty when there is no current row or no cell.
QString TextoFila(const QTableWidget *g, int columna)
{
    const QTableWidgetItem *item
        = g->currentRow() < 0 ? nullptr : g->item(g->currentRow(), columna);
    return item ? item->text() : QString();
}

// Fills the grid anew from the list's query over the subscription (or the association): a row a
// record, keyed by its column `clave`; the first row is chosen unless the caller places it.
// True when there is any row.
bool LlenarGrilla(QTableWidget *g, const QStringList &sql, const QString &parametro, qint64 id,
    const char *clave, const std::function<void(const platform::Query &, int, qint64)> &celdas,
    bool elegirPrimera = true)
{
    // Emptying the grid also drops its current cell, so whoever wants to keep the choice must read
    // its id before calling, as mostrarEmpresas does.
    g->setRowCount(0);
    RecorrerFilasDtMod(sql, parametro, id, [&](const platform::Query &q) {
        const int fila = g->rowCount();
        g->insertRow(fila);
        // The callback gets a row that exists but has no cells yet; it has to create column 0 with
        // the key it receives.
        celdas(q, fila, EnteroCampo(q, clave));
    });
    const bool hay = g->rowCount() > 0;
    if (hay && elegirPrimera)
        g->setCurrentCell(0, 0);
    return hay;
}

// Removes the chosen row `id` (0: none chosen) once the user answers yes to `pregunta`; true when
// asked and answered, whatever the removal gave, so that the list is shown again.
bool EliminarConfirmando(qint64 id, const QString &pregunta, bool (*eliminar)(qint64))
{
    // With nothing chosen the question is not asked, thanks to the order of the two conditions.
    if (id == 0 || !MsjConfirmacion(pregunta))
        return false;
    eliminar(id);
    return true;
}

// EliminarConfirmando of the item chosen in an item grid, named by its code.
bool EliminarItemDe(const QTableWidget *g, bool (*eliminar)(qint64))
{
    return EliminarConfirmando(
        IdFila(g), QStringLiteral("Seguro de eliminar Ítem : ") + TextoFila(g, 0), eliminar);
}

// The stretch at the end keeps the buttons to the left. The layout is returned without a parent
// and must be handed to an addLayout, which takes ownership and places the buttons in the page.
QHBoxLayout *Botonera(const QList<QPushButton *> &botones)
{
    auto *h = new QHBoxLayout;
    for (QPushButton *b : botones)
        h->addWidget(b);
    h->addStretch();
    return h;
}

// The line dialog's record of an item row of the editor.
TRCompDetalle RenglonDeItem(qint64 idArticulo, const QString &codigo, const QString &descripcion,
    const TImporte &cantidad, const TImporte &precio)
{
    // Only these five fields are filled; the rest of the record keeps its defaults.
    TRCompDetalle r;
    r.IdArticulo = qint32(idArticulo);
    r.CodigoArticulo = codigo;
    r.DescripcionArticulo = descripcion;
    r.Cantidad = cantidad;
    r.Precio = precio;
    return r;
}

} // namespace

// Every widget is created as a child of the dialog and moves to its tab page when the layouts are
// set. No data is read here: the combos of points of sale and price types stay empty until Abrir.
TFrmAbonosABM::TFrmAbonosABM(QWidget *padre)
    : QDialog(padre)
    , Solapas(new QTabWidget(this))
    , EditNombre(new QLineEdit(this))
    , BtnGrabarAbono(Boton(this, "Grabar", "BtnGrabarAbono"))
    , PnlDatos(new QWidget(this))
    , EditDescuento(new QLineEdit(this))
    , CBFrecuencia(new QComboBox(this))
    , CBTipoFacturacion(new QComboBox(this))
    , EditObservacion(new QPlainTextEdit(this))
    , DtPrimerAbono(CrearSelectorFecha(this, QStringLiteral("DtPrimerAbono")))
    , CBPtoVta(new QComboBox(this))
    , EditRecargo(new QLineEdit(this))
    , CBTipoPrecio(new QComboBox(this))
    , GridItems(Grilla(this, "GridItems", { "Cod.", "Descripción", "Cantidad" }))
    , BtnEliminaItem(Boton(this, "&Elimina", "BtnEliminaItem"))
    , BtnAgregarItem(Boton(this, "Agregar", "BtnAgregarItem"))
    , GridEmpresas(Grilla(this, "GridEmpresas", { "Cod.", "Empresa", "Total", "Facturar" }))
    , LblTotalEmpresas(new QLabel(this))
    , BtnAsociar(Boton(this, "Asociar", "BtnAsociar"))
    , BtnEliminaEmpresa(Boton(this, "&Elimina", "BtnEliminaEmpresa"))
    , BtnEliminaTodas(Boton(this, "&Elimina Todas", "BtnEliminaTodas"))
    , GrpItemsEmpresa(new QGroupBox(this))
    , GridItemsEmpresa(Grilla(this, "GridItemsEmpresa",
          { "Código", "Descripcción", "Precio Unit.", "Cantidad", "Total" }))
    , LblSinItemsEmpresa(new QLabel(this))
    , BtnEliminaItemEmp(Boton(this, "&Elimina", "BtnEliminaItemEmp"))
    , BtnAgregarItemEmp(Boton(this, "Agregar", "BtnAgregarItemEmp"))
    , BtnEditaItemEmp(Boton(this, "&Edita", "BtnEditaItemEmp"))
    , GridPeriodos(Grilla(this, "GridPeriodos",
          { "Alta", "Período", "Frecuencia", "Desde", "Hasta", "Facturas", "Total" }))
    , BtnFacturar(Boton(this, "Facturar nuevo período", "BtnFacturar"))
    , BtnEliminaPeriodo(Boton(this, "&Elimina Período", "BtnEliminaPeriodo"))
    , BtnVerFacturas(Boton(this, "&Ver Facturas", "BtnVerFacturas"))
    , BtnEnviarMail(Boton(this, "&Enviar por Mail", "BtnEnviarMail"))
    , ActEnviarMail(new QAction(QStringLiteral("&Enviar por EMail"), this))
    , BtnSalir(Boton(this, "&Salir", "BtnSalir"))
    , Estado(new QStatusBar(this))
{
    setObjectName(QStringLiteral("FrmAbonosABM"));
    Solapas->setObjectName(QStringLiteral("Solapas"));
    EditNombre->setObjectName(QStringLiteral("EditNombre"));
    EditNombre->setMaxLength(80);
    BtnGrabarAbono->setToolTip(QStringLiteral("Grabar Abono"));
    EditDescuento->setObjectName(QStringLiteral("EditDescuento"));
    EditRecargo->setObjectName(QStringLiteral("EditRecargo"));
    CBFrecuencia->setObjectName(QStringLiteral("CBFrecuencia"));
    // The texts themselves are what the row stores: mostrarDatos looks the stored text up here and
    // leerDatos takes the chosen text back. Changing a text would leave rows with the former one
    // without a selection.
    CBFrecuencia->addItems({ abonos::kMensual, abonos::kQuincenal });
    CBTipoFacturacion->setObjectName(QStringLiteral("CBTipoFacturacion"));
    CBTipoFacturacion->addItems({ abonos::kAdelantado, abonos::kVencido });
    EditObservacion->setObjectName(QStringLiteral("EditObservacion"));
    CBPtoVta->setObjectName(QStringLiteral("CBPtoVta"));
    CBTipoPrecio->setObjectName(QStringLiteral("CBTipoPrecio"));
    LblTotalEmpresas->setObjectName(QStringLiteral("LblTotalEmpresas"));
    LblTotalEmpresas->setAlignment(Qt::AlignRight);
    LblSinItemsEmpresa->setObjectName(QStringLiteral("LblSinItemsEmpresa"));
    BtnAsociar->setToolTip(QStringLiteral("Asociar Empresa"));
    BtnFacturar->setToolTip(QStringLiteral("Facturar nuevo período"));
    ActEnviarMail->setObjectName(QStringLiteral("ActEnviarMail"));
    BtnEnviarMail->addAction(ActEnviarMail);

    auto *datos = new QWidget(this);
    auto *nombre = new QHBoxLayout;
    nombre->addWidget(new QLabel(QStringLiteral("Nombre"), datos));
    nombre->addWidget(EditNombre, 1);
    nombre->addWidget(BtnGrabarAbono);
    // The name and its button stay out of PnlDatos because HabilitarSolapasAbono disables this
    // panel for a new subscription, when the name is the one thing that can be entered.
    auto *campos = new QFormLayout(PnlDatos);
    campos->addRow(QStringLiteral("Descuento"), EditDescuento);
    campos->addRow(QStringLiteral("Frecuencia"), CBFrecuencia);
    campos->addRow(QStringLiteral("Metodo de facturación"), CBTipoFacturacion);
    campos->addRow(QStringLiteral("Observación"), EditObservacion);
    campos->addRow(QStringLiteral("Primer período del Abono"), DtPrimerAbono);
    campos->addRow(QStringLiteral("Punto de Venta Facturación :"), CBPtoVta);
    campos->addRow(QStringLiteral("Recargo"), EditRecargo);
    campos->addRow(QStringLiteral("Tipo de Precio"), CBTipoPrecio);
    auto *vDatos = new QVBoxLayout(datos);
    vDatos->addLayout(nombre);
    vDatos->addWidget(PnlDatos, 1);
    // This tab and the three added below get indexes 0 to 3 in the order of the calls, matching
    // Solapa.
    Solapas->addTab(datos, QStringLiteral("Datos Generales"));

    auto *items = new QWidget(this);
    auto *vItems = new QVBoxLayout(items);
    vItems->addWidget(GridItems, 1);
    vItems->addLayout(Botonera({ BtnEliminaItem, BtnAgregarItem }));
    Solapas->addTab(items, QStringLiteral("Productos / Servicios Generales"));

    auto *empresas = new QWidget(this);
    auto *vEmpresas = new QVBoxLayout(empresas);
    vEmpresas->addWidget(GridEmpresas, 1);
    vEmpresas->addWidget(LblTotalEmpresas);
    vEmpresas->addLayout(Botonera({ BtnAsociar, BtnEliminaEmpresa, BtnEliminaTodas }));
    // The items of the chosen company live in the same tab as the companies, in a group that
    // mostrarItemsEmpresa hides when there is no company.
    auto *vItemsEmp = new QVBoxLayout(GrpItemsEmpresa);
    vItemsEmp->addWidget(GridItemsEmpresa, 1);
    vItemsEmp->addWidget(LblSinItemsEmpresa);
    vItemsEmp->addLayout(Botonera({ BtnEliminaItemEmp, BtnAgregarItemEmp, BtnEditaItemEmp }));
    vEmpresas->addWidget(GrpItemsEmpresa, 1);
    Solapas->addTab(empresas, QStringLiteral("Empresas Asociadas"));

    auto *periodos = new QWidget(this);
    auto *vPeriodos = new QVBoxLayout(periodos);
    vPeriodos->addWidget(GridPeriodos, 1);
    vPeriodos->addLayout(
        Botonera({ BtnFacturar, BtnEliminaPeriodo, BtnVerFacturas, BtnEnviarMail }));
    Solapas->addTab(periodos, QStringLiteral("Periodos Facturados"));

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(Solapas, 1);
    raiz->addLayout(Botonera({ BtnSalir }));
    raiz->addWidget(Estado);
    // The first tab is already current when currentChanged is connected below, so its message has
    // to be set by hand.
    Estado->showMessage(kSinImpuestos);

    ConectarClics(this,
        { { BtnGrabarAbono, &TFrmAbonosABM::GrabarNuevo },
            { BtnAgregarItem, &TFrmAbonosABM::AgregarItem },
            { BtnEliminaItem, &TFrmAbonosABM::EliminarItem },
            { BtnAsociar, &TFrmAbonosABM::Asociar },
            { BtnEliminaEmpresa, &TFrmAbonosABM::EliminarEmpresa },
            { BtnEliminaTodas, &TFrmAbonosABM::EliminarTodas },
            { BtnAgregarItemEmp, &TFrmAbonosABM::AgregarItemEmpresa },
            { BtnEditaItemEmp, &TFrmAbonosABM::EditarItemEmpresa },
            { BtnEliminaItemEmp, &TFrmAbonosABM::EliminarItemEmpresa },
            { BtnEliminaPeriodo, &TFrmAbonosABM::EliminarPeriodo },
            { BtnVerFacturas, &TFrmAbonosABM::VerFacturas },
            { BtnFacturar, &TFrmAbonosABM::FacturarPeriodo }, { BtnSalir, &QDialog::accept } });
    // The signal's row and column are dropped: VerFacturas works on the current row, which the
    // double click has just set.
    connect(GridPeriodos, &QTableWidget::cellDoubleClicked, this, &TFrmAbonosABM::VerFacturas);
    connect(ActEnviarMail, &QAction::triggered, this, &TFrmAbonosABM::EnviarPorMail);
    // The button only triggers the action, so a click and the action itself end in the same
    // EnviarPorMail.
    connect(BtnEnviarMail, &QPushButton::clicked, ActEnviarMail, &QAction::trigger);
    // Column 1 carries the article's id, whereas column 0 carries the id of the subscription's
    // item.
    connect(GridItems, &QTableWidget::cellDoubleClicked, this, [this](int fila) {
        if (const QTableWidgetItem *it = GridItems->item(fila, 1))
            DialogosAbonos().MostrarDatosArticulo(it->data(Qt::UserRole).toLongLong());
    });
    connect(GridEmpresas, &QTableWidget::cellDoubleClicked, this, [this](int fila) {
        if (const QTableWidgetItem *it = GridEmpresas->item(fila, 1))
            DialogosAbonos().MostrarDatosEmpresa(it->data(Qt::UserRole).toLongLong());
    });
    // This also fires when only the column changes, and then the same company's items are read
    // again. It is not held back by m_llenando, so choosing a row during a fill lists its items
    // too.
    connect(
        GridEmpresas, &QTableWidget::currentCellChanged, this, [this] { mostrarItemsEmpresa(); });
    // Without the m_llenando test, setCheckState during a fill would be written back as if the
    // user had ticked, and since facturarCambiado queues another fill, the grid would go on
    // rebuilding itself.
    connect(GridEmpresas, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) {
        if (!m_llenando && it->column() == 3)
            facturarCambiado(it->row());
    });
    connect(Solapas, &QTabWidget::currentChanged, this, [this](int solapa) {
        Estado->showMessage(solapa == Empresas ? kSoloConCuenta : kSinImpuestos);
    });
    resize(820, 560);
}

// IdAbono must be set before the call. The combos are filled before mostrarDatos because it
// selects their entries by id, and would find none in an empty combo.
void TFrmAbonosABM::Abrir()
{
    m_llenando = true;
    CBPtoVta->clear();
    {
        // Points of sale in state 22 are not offered. A subscription that still refers to one
        // shows no selection, and leerDatos then leaves its stored id as it was. An entry with
        // number 3 and description Central reads "3 - Central".
        auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_PtoVta,"),
            QStringLiteral("       NroPtoVta,"), QStringLiteral("       Descripcion "),
            QStringLiteral("FROM PuntosDeVentas"), QStringLiteral("WHERE NOT(Estado = 22);") });
        q->open();
        for (q->first(); !q->eof(); q->next())
            CBPtoVta->addItem(
                TextoCampo(*q, "NroPtoVta") + QStringLiteral(" - ") + TextoCampo(*q, "Descripcion"),
                EnteroCampo(*q, "Id_PtoVta"));
    }
    CBTipoPrecio->clear();
    {
        auto q = ConsultaDtMod(
            { QStringLiteral("SELECT Tipo, Nombre FROM TipoDePrecios ORDER BY Tipo") });
        q->open();
        for (q->first(); !q->eof(); q->next())
            CBTipoPrecio->addItem(TextoCampo(*q, "Nombre"), EnteroCampo(*q, "Tipo"));
    }
    m_llenando = false;
    // When the row can't be loaded the form falls back to id 0 and behaves as for a new
    // subscription: only the name and its button are usable.
    if (!CargarAbono(IdAbono, Abono))
        IdAbono = 0;
    mostrarDatos();
    RecargarListas();
    Solapas->setCurrentIndex(Datos);
}

// Copies Abono to the controls. A stored text or id without an entry in its combo gives index -1,
// that is, no selection. The date control can't be blank, so an empty date is shown as today, and
// leerDatos reads it back as today.
void TFrmAbonosABM::mostrarDatos()
{
    m_llenando = true;
    EditNombre->setText(Abono.Nombre);
    EditDescuento->setText(TextoImporteForm(Abono.Descuento));
    EditRecargo->setText(TextoImporteForm(Abono.Recargo));
    CBFrecuencia->setCurrentIndex(CBFrecuencia->findText(Abono.Frecuencia));
    CBTipoFacturacion->setCurrentIndex(CBTipoFacturacion->findText(Abono.TipoFacturacion));
    EditObservacion->setPlainText(Abono.Observacion);
    DtPrimerAbono->setDate(
        EsFechaVacia(Abono.FPrimerAbono) ? QDate::currentDate() : FechaAQDate(Abono.FPrimerAbono));
    CBPtoVta->setCurrentIndex(CBPtoVta->findData(qint64(Abono.IdPtoVtaFact)));
    CBTipoPrecio->setCurrentIndex(CBTipoPrecio->findData(qint64(Abono.TipoPrecio)));
    m_llenando = false;
}

// Expects a record that already holds the row's values, as GrabarPendiente passes a copy of Abono:
// a field whose control has nothing usable is simply not touched.
void TFrmAbonosABM::leerDatos(TRAbono &a) const
{
    a.Nombre = EditNombre->text().trimmed();
    // A text that is not a number keeps what the row had.
    if (const auto d = TImporte::ParseUsuario(EditDescuento->text()))
        a.Descuento = importes::Redondear2(*d);
    if (const auto r = TImporte::ParseUsuario(EditRecargo->text()))
        a.Recargo = importes::Redondear2(*r);
    // Index -1 means the stored value has no entry in the combo; without this test an empty text
    // would replace it.
    if (CBFrecuencia->currentIndex() >= 0)
        a.Frecuencia = CBFrecuencia->currentText();
    if (CBTipoFacturacion->currentIndex() >= 0)
        a.TipoFacturacion = CBTipoFacturacion->currentText();
    a.Observacion = EditObservacion->toPlainText();
    a.FPrimerAbono = QDateAFecha(DtPrimerAbono->date());
    // Here the test avoids storing 0: with no selection currentData is an invalid variant, which
    // converts to 0.
    if (CBPtoVta->currentIndex() >= 0)
        a.IdPtoVtaFact = quint16(CBPtoVta->currentData().toLongLong());
    if (CBTipoPrecio->currentIndex() >= 0)
        a.TipoPrecio = quint16(CBTipoPrecio->currentData().toLongLong());
}

// True means the row and the controls agree, also when there was nothing to write or no
// subscription yet; false means only that the write failed. FacturarPeriodo goes on only with
// true.
bool TFrmAbonosABM::GrabarPendiente()
{
    if (IdAbono == 0)
        return true;
    // The work is done on a copy, and Abono changes only after a successful write. After a failure
    // Abono still describes the row, so the next call finds the difference again and retries.
    TRAbono a = Abono;
    leerDatos(a);
    if (a.Nombre.isEmpty())
        a.Nombre = Abono.Nombre; // a name is never taken away
    // This must compare every field that leerDatos sets. One left out would not be saved when it
    // is the only field changed.
    const bool igual = a.Nombre == Abono.Nombre && a.Descuento == Abono.Descuento
        && a.Recargo == Abono.Recargo && a.Frecuencia == Abono.Frecuencia
        && a.TipoFacturacion == Abono.TipoFacturacion && a.Observacion == Abono.Observacion
        && a.FPrimerAbono == Abono.FPrimerAbono && a.IdPtoVtaFact == Abono.IdPtoVtaFact
        && a.TipoPrecio == Abono.TipoPrecio;
    if (igual)
        return true;
    if (!GrabarDatosAbono(a))
        return false;
    Abono = a;
    return true;
}

// HabilitarSolapasAbono goes last because it reads the number of rows that mostrarItems has just
// left in GridItems.
void TFrmAbonosABM::RecargarListas()
{
    mostrarItems();
    mostrarEmpresas();
    mostrarPeriodos();
    HabilitarSolapasAbono();
}

void TFrmAbonosABM::HabilitarSolapasAbono()
{
    // With id 0 there is no record for items, companies or periods to belong to, so those tabs are
    // closed and the button that creates the subscription is shown. Once it exists the button
    // disappears, and later changes of the name go through GrabarPendiente.
    const bool hay = IdAbono != 0;
    for (int s : { Items, Empresas, Periodos })
        Solapas->setTabEnabled(s, hay);
    BtnGrabarAbono->setVisible(!hay);
    PnlDatos->setEnabled(hay);
    BtnEliminaItem->setEnabled(GridItems->rowCount() > 0);
}

// Creates the subscription from its name alone and then opens the rest of the form on it. The row
// is read back so that Abono and the controls start from what was stored; nothing typed is lost,
// as PnlDatos was disabled until now.
void TFrmAbonosABM::GrabarNuevo()
{
    if (EditNombre->text().trimmed().isEmpty()) {
        MsjError(QStringLiteral("Debe establecer un nombre para el Abono"));
        EditNombre->setFocus();
        return;
    }
    const qint32 id = NuevoAbono(EditNombre->text());
    // An id of 0 means nothing was created: the form stays as it is and the user can try again.
    if (id == 0)
        return;
    IdAbono = id;
    CargarAbono(IdAbono, Abono);
    mostrarDatos();
    RecargarListas();
}

void TFrmAbonosABM::mostrarItems()
{
    // The button follows the result of the fill, so removing the last item disables it. Column 1
    // keeps the article's id for the double click, the others the item's own.
    BtnEliminaItem->setEnabled(LlenarGrilla(GridItems, SQLItemsAbono(), QStringLiteral("abono"),
        IdAbono, "Id_AbonoDet", [this](const platform::Query &q, int fila, qint64 id) {
            Celda(GridItems, fila, 0, TextoCampo(q, "CodArt"), id);
            Celda(GridItems, fila, 1, TextoCampo(q, "Descripcion"), EnteroCampo(q, "Id_Articulo"));
            Celda(GridItems, fila, 2, ImporteCampo(q, "Cantidad").toString(), id);
        }));
}

// The price type handed to the dialog comes from Abono, not from the combo, so a change made on
// the first tab counts once GrabarPendiente has written it. When the dialog is cancelled nothing
// is stored.
void TFrmAbonosABM::AgregarItem()
{
    TRCompDetalle r;
    if (!DialogosAbonos().EditarRenglon(
            QStringLiteral("Seleccione un Ítem"), quint8(Abono.TipoPrecio), r))
        return;
    AgregarItemAbono(IdAbono, r);
    mostrarItems();
}

void TFrmAbonosABM::EliminarItem()
{
    if (EliminarItemDe(GridItems, EliminarItemAbono))
        mostrarItems();
}

// Rebuilds the company grid, keeping the user on the same company, and then the items below it. It
// is also the refresh after changes to a company's own items, because they may alter the total
// shown here.
void TFrmAbonosABM::mostrarEmpresas()
{
    // Read before the fill, which empties the grid and with it the current row.
    const qint64 actual = IdEmpresaAbonoActual();
    m_llenando = true;
    TImporte total;
    const QColor fondo(255, 184, 113);
    LlenarGrilla(
        GridEmpresas, SQLEmpresasAbono(), QStringLiteral("abono"), IdAbono, "Id_AbonoEmp",
        [&](const platform::Query &q, int fila, qint64 id) {
            const bool facturar = EnteroCampo(q, "Facturar") != 0;
            // A null total leaves the cell blank, which tells it apart from a total of zero.
            const bool conTotal = !Campo(q, "Total").isNull();
            const TImporte t = ImporteCampo(q, "Total", importes::ModoCalculo);
            // The label adds up all listed companies, ticked or not: with 100 ticked and 50
            // unticked it shows 150.
            total += t;
            Celda(GridEmpresas, fila, 0, TextoCampo(q, "CodEmp"), id);
            Celda(GridEmpresas, fila, 1, TextoCampo(q, "NomEmp"), EnteroCampo(q, "Id_Empresa"));
            Celda(GridEmpresas, fila, 2, conTotal ? ImporteConMascara(t) : QString(), id);
            QTableWidgetItem *f = Celda(GridEmpresas, fila, 3, QString(), id);
            // Celda has made the cell read-only; this flag lets the user tick it without making
            // its text editable.
            f->setFlags(f->flags() | Qt::ItemIsUserCheckable);
            f->setCheckState(facturar ? Qt::Checked : Qt::Unchecked);
            // The colours go on last because the loop uses the item of each column without testing
            // it, so the four cells must already exist.
            if (facturar)
                for (int c = 0; c < GridEmpresas->columnCount(); ++c) {
                    GridEmpresas->item(fila, c)->setBackground(fondo);
                    GridEmpresas->item(fila, c)->setForeground(Qt::white);
                }
            // The row is chosen once its cells are in place: the change of current cell calls
            // mostrarItemsEmpresa at once, and that reads the key from column 0 and the name from
            // column 1.
            if (id == actual)
                GridEmpresas->setCurrentCell(fila, 0);
        },
        false);
    LblTotalEmpresas->setText(ImporteConMascara(total));
    // No row is current here when the former company is no longer listed, for example just after
    // its removal, or on the first fill; the first one is taken then.
    if (GridEmpresas->rowCount() > 0 && GridEmpresas->currentRow() < 0)
        GridEmpresas->setCurrentCell(0, 0);
    // Lowered only now, since the ticks and colours set above also raise itemChanged.
    m_llenando = false;
    BtnEliminaEmpresa->setEnabled(GridEmpresas->rowCount() > 0);
    BtnEliminaTodas->setEnabled(GridEmpresas->rowCount() > 0);
    // Needed even though the choice of a row already lists its items: when the grid ends up empty
    // no row is chosen, and this call is what hides the group.
    mostrarItemsEmpresa();
}

// This is the key of the association, Id_AbonoEmp, not the id of the company, which is kept in
// column 1.
qint64 TFrmAbonosABM::IdEmpresaAbonoActual() const
{
    return IdFila(GridEmpresas);
}

// Runs for a tick made by the user. The new state is written first, and the later refill reads it
// back to colour the row. Refilling directly would delete the very item whose change is still
// being signalled, hence the queued call.
void TFrmAbonosABM::facturarCambiado(int fila)
{
    const QTableWidgetItem *it = GridEmpresas->item(fila, 3);
    if (!it)
        return;
    FijarFacturarEmpresaAbono(it->data(Qt::UserRole).toLongLong(), it->checkState() == Qt::Checked);
    // The grid is rebuilt after the check has been handled.
    QMetaObject::invokeMethod(
        this, [this] { mostrarEmpresas(); }, Qt::QueuedConnection);
}

void TFrmAbonosABM::Asociar()
{
    QString ids;
    if (!DialogosAbonos().SeleccionarEmpresas(ids))
        return;
    // A negative result means the list of ids was rejected. The grid is shown again in either
    // case.
    if (AsociarEmpresasAbono(Abono, ids) < 0)
        MsjError(QStringLiteral("La lista de Empresas no es válida."));
    mostrarEmpresas();
}

void TFrmAbonosABM::EliminarEmpresa()
{
    // After the removal the former key is not found in the new list, so mostrarEmpresas moves to
    // the first company.
    if (EliminarConfirmando(IdEmpresaAbonoActual(),
            QStringLiteral("Seguro de eliminar la asociación con la Empresa ")
                + TextoFila(GridEmpresas, 1) + QStringLiteral("?"),
            EliminarEmpresaAbono))
        mostrarEmpresas();
}

void TFrmAbonosABM::EliminarTodas()
{
    if (GridEmpresas->rowCount() == 0
        || !MsjConfirmacion(QStringLiteral("Seguro de eliminar todas las Empresas Asociadas ?")))
        return;
    EliminarEmpresasAbono(IdAbono);
    mostrarEmpresas();
}

// Lists the current company's own items. It runs both from the change of current cell and at the
// end of mostrarEmpresas, so it has to cope with a grid that has no current row.
void TFrmAbonosABM::mostrarItemsEmpresa()
{
    GridItemsEmpresa->setRowCount(0);
    const qint64 emp = IdEmpresaAbonoActual();
    GrpItemsEmpresa->setVisible(GridEmpresas->rowCount() > 0);
    // With no company there is nothing to query; the items were cleared above, so none of the
    // previous company's remain.
    if (emp == 0)
        return;
    const QString nombre = TextoFila(GridEmpresas, 1);
    GrpItemsEmpresa->setTitle(QStringLiteral("Servicios / Productos Puntuales de ") + nombre);
    const bool hay = LlenarGrilla(GridItemsEmpresa, SQLItemsEmpresaAbono(), QStringLiteral("emp"),
        emp, "Id_AbonoEmpDet", [this](const platform::Query &q, int fila, qint64 id) {
            Celda(GridItemsEmpresa, fila, 0, TextoCampo(q, "CodArt"), id);
            Celda(GridItemsEmpresa, fila, 1, TextoCampo(q, "Descripcion"),
                EnteroCampo(q, "Id_Articulo"));
            Celda(GridItemsEmpresa, fila, 2, ImporteConMascara(ImporteCampo(q, "PrecioUnit")), id);
            Celda(GridItemsEmpresa, fila, 3, ImporteCampo(q, "Cantidad").toString(), id);
            Celda(GridItemsEmpresa, fila, 4,
                ImporteConMascara(ImporteCampo(q, "Total", importes::ModoCalculo)), id);
        });
    // An empty list is a normal case: the text tells the user that the company is billed with the
    // subscription's general items.
    LblSinItemsEmpresa->setText(
        hay ? QString() : nombre + QStringLiteral(" usa Servicios generales del Abono"));
    BtnEliminaItemEmp->setEnabled(hay);
    BtnEditaItemEmp->setEnabled(hay);
}

void TFrmAbonosABM::AgregarItemEmpresa()
{
    // The company is fixed before the dialog opens, and the new item goes to that association.
    const qint64 emp = IdEmpresaAbonoActual();
    if (emp == 0)
        return;
    TRCompDetalle r;
    if (!DialogosAbonos().EditarRenglon(
            QStringLiteral("Seleccione un Ítem"), quint8(Abono.TipoPrecio), r))
        return;
    AgregarItemEmpresaAbono(IdAbono, emp, r);
    // The whole company grid is refreshed, not just the items, to bring its total up to date; the
    // current company is kept and its items are listed again through it.
    mostrarEmpresas();
}

void TFrmAbonosABM::EditarItemEmpresa()
{
    const qint64 id = IdFila(GridItemsEmpresa);
    if (id == 0)
        return;
    // The item is read again from its table rather than from the grid, whose price has gone
    // through a display mask. If the row no longer exists nothing is opened.
    auto q = LeerDtMod({ QStringLiteral("SELECT *, GetCodArticulo(Id_Articulo)AS CodArt "
                                        "FROM AbonosEmpDetalle WHERE (Id_AbonoEmpDet = :id)") },
        QStringLiteral("id"), id);
    if (q->eof())
        return;
    TRCompDetalle r = RenglonDeItem(EnteroCampo(*q, "Id_Articulo"), TextoCampo(*q, "CodArt"),
        TextoCampo(*q, "Descripcion"), ImporteCampo(*q, "Cantidad"),
        ImporteCampo(*q, "PrecioUnit"));
    if (!DialogosAbonos().EditarRenglon(QStringLiteral("Editar Ítem"), quint8(Abono.TipoPrecio), r))
        return;
    EditarItemEmpresaAbono(id, r);
    mostrarEmpresas();
}

void TFrmAbonosABM::EliminarItemEmpresa()
{
    if (EliminarItemDe(GridItemsEmpresa, EliminarItemEmpresaAbono))
        mostrarEmpresas();
}

// The count and total of each period come from its own row, not from adding up vouchers here.
// Removing or viewing needs a period, so both buttons follow whether there is any.
void TFrmAbonosABM::mostrarPeriodos()
{
    const bool hay = LlenarGrilla(GridPeriodos, SQLPeriodosAbono(), QStringLiteral("abono"),
        IdAbono, "Id_AbonoPer", [this](const platform::Query &q, int fila, qint64 id) {
            Celda(GridPeriodos, fila, 0,
                FechaConFormato(FechaCampo(q, "FechaHoraAlta"), QStringLiteral("dd/MM/yy")), id);
            Celda(GridPeriodos, fila, 1, TextoCampo(q, "Periodo"), id);
            Celda(GridPeriodos, fila, 2, TextoCampo(q, "Frecuencia"), id);
            Celda(GridPeriodos, fila, 3, FechaDDMMAAAA(FechaCampo(q, "FDesde")), id);
            Celda(GridPeriodos, fila, 4, FechaDDMMAAAA(FechaCampo(q, "FHasta")), id);
            Celda(GridPeriodos, fila, 5, QString::number(EnteroCampo(q, "CantCompsFact")), id);
            Celda(GridPeriodos, fila, 6, ImporteConMascara(ImporteCampo(q, "Total")), id);
        });
    BtnEliminaPeriodo->setEnabled(hay);
    BtnVerFacturas->setEnabled(hay);
}

namespace {

// The period's text and vouchers.
bool LeerPeriodo(qint64 idPer, QString &periodo, QString &ids)
{
    // The list is trimmed so that one made of blanks counts as empty. False means no row has that
    // id; VerFacturas relies on it when no period is chosen and the id is 0.
    auto q = LeerDtMod({ QStringLiteral("SELECT Periodo, IdCompIN FROM AbonosPeriodos"),
                           QStringLiteral("WHERE (Id_AbonoPer = :id)") },
        QStringLiteral("id"), idPer);
    if (q->eof())
        return false;
    periodo = TextoCampo(*q, "Periodo");
    ids = TextoCampo(*q, "IdCompIN").trimmed();
    return true;
}

} // namespace

// The conditions run in order: a period must be chosen and its row read before the question, which
// names it.
void TFrmAbonosABM::EliminarPeriodo()
{
    const qint64 id = IdFila(GridPeriodos);
    QString periodo, ids;
    if (id == 0 || !LeerPeriodo(id, periodo, ids)
        || !MsjConfirmacion(
            QStringLiteral("Seguro de eliminar Periodo ") + periodo + QStringLiteral(" ?")))
        return;
    // A period with active invoices is kept, and the message tells the user to remove those
    // vouchers first. The check comes after the confirmation and uses the list read before it.
    if (PeriodoConFacturasActivas(ids)) {
        MsjInformacion(QStringLiteral("El Periodo ") + periodo
            + QStringLiteral(" está compuesto por facturas aun activas,") + QLatin1Char('\n')
            + QStringLiteral("para eliminar dicho periodo, antes deberá eliminar los "
                             "comprobantes que lo componen."));
        return;
    }
    EliminarPeriodoAbono(id);
    mostrarPeriodos();
}

void TFrmAbonosABM::VerFacturas()
{
    QString periodo, ids;
    // A period without invoices opens nothing.
    if (!LeerPeriodo(IdFila(GridPeriodos), periodo, ids) || ids.isEmpty())
        return;
    DialogosAbonos().VerFacturas(QStringLiteral("Facturas del período ") + periodo, ids);
}

// Billing receives only the subscription's id, so changes still in the controls must reach the row
// first; if that write fails, no billing starts.
void TFrmAbonosABM::FacturarPeriodo()
{
    if (!GrabarPendiente())
        return;
    const TSolapaFaltante falta = FacturarPeriodoAbono(IdAbono);
    // When the billing reports missing items or companies, the user is taken to the tab where they
    // are added.
    if (falta == TSolapaFaltante::Items)
        Solapas->setCurrentIndex(Items);
    else if (falta == TSolapaFaltante::Empresas)
        Solapas->setCurrentIndex(Empresas);
    // Refreshed whatever the outcome, since a billing that stops half way can still leave a period
    // with the invoices made until then.
    mostrarPeriodos();
}

void TFrmAbonosABM::EnviarPorMail()
{
    EnviarPeriodoAbonoPorMail(IdFila(GridPeriodos));
}

// F2 is swallowed here and does not reach QDialog. Other keys do, among them Escape, which closes
// the form as cancelled, so EditarAbono does not write the general data.
void TFrmAbonosABM::keyPressEvent(QKeyEvent *ev)
{
    if (ev->key() == Qt::Key_F2)
        return;
    QDialog::keyPressEvent(ev);
}

// Runs the editor modally. IdAbono has to be set before Abrir, which loads by it, and the pending
// data are written after exec while the form still exists. If the form closes without being
// accepted, idAbono is left as it came and the general data are not written, though the rows
// already written by the buttons remain.
int EditarAbono(const QString &titulo, bool modoABM, qint32 &idAbono)
{
    TEnterComoTabGuard enter(true);
    auto *f = new TFrmAbonosABM(PropietarioDialogo());
    AplicarSkinEntidad(f);
    AplicarPermisos(f);
    f->ModoABM = modoABM;
    f->IdAbono = idAbono;
    f->setWindowTitle(titulo);
    f->Abrir();
    const int r = f->exec();
    if (r == QDialog::Accepted) {
        f->GrabarPendiente();
        idAbono = f->IdAbono;
    }
    delete f;
    // Callers get QMessageBox codes, not the QDialog ones.
    return r == QDialog::Accepted ? QMessageBox::Ok : QMessageBox::Cancel;
}
