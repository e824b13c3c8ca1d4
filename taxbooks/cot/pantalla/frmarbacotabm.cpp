/*
 * Lets the user keep transport operations, attach vouchers with their destinations, and request
 * and print the COT. DSCOT switches the dialog between browsing the index and editing one
 * operation held in Operacion; aplicarReglas turns that mode into enabled buttons and tabs.
 * Agregar and Editar fill Operacion, prepare the work table COTCompTMP and then show both, while
 * Grabar reads the controls back and stores them. Destination edits take another path: they are
 * written to the work table as soon as they are finished. ObtenerCOT saves first, then sends the
 * request, and may return to editing when an article has no code.
 */
#include "taxbooks/cot/pantalla/frmarbacotabm.h"

#include "articles/pantalla/formsarticulos.h"
#include "articles/serviciosexternosarticulos.h"
#include "companies/dtmodempresas.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/datagrid.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "printing/formulariosafip.h"
#include "printing/kzforms.h"
#include "taxbooks/cot/dtarbacot.h"
#include "taxbooks/cot/envioarchivocot.h"
#include "taxbooks/cot/pantalla/frmclavearbacot.h"
#include "taxbooks/cot/servicioscot.h"
#include "taxbooks/cot/solicitudcot.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"
#include "vouchers/serviciosformulariosafip.h"
#include "vouchers/tiposcomprobantes.h"

#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLineEdit *edit(QWidget *padre, const char *nombre, int largo, bool numero = false)
{
    QLineEdit *e = CrearEdit(padre, nombre, largo);
    if (numero)
        e->setInputMask(QString());
    return e;
}

int numero(const QLineEdit *e)
{
    // Keeps the digits, cuts them to five and clamps the result, so the number fits a signed
    // 16-bit range. "40000" gives 32767, "1234567" gives 12345, and a text with no digits gives 0.
    return qBound(0, SoloNumeros(e->text()).left(5).toInt(), 32767);
}

// A combo of the ids and names a query gives (id first), with leading rows of its own.
void llenarCombo(QComboBox *c, const QStringList &sql, QList<QPair<qint64, QString>> primeros = {})
{
    c->clear();
    // The leading rows go in before the query runs, so they are still offered if it fails.
    for (const auto &p : primeros)
        c->addItem(p.second, p.first);
    try {
        auto q = ConsultaDtMod(sql);
        // The entity is bound only when the SQL mentions :e, because the province query has no
        // such parameter. The test is a plain text search, so another parameter whose name begins
        // with e would match too.
        if (sql.join(QLatin1Char(' ')).contains(QStringLiteral(":e")))
            q->paramByName(QStringLiteral("e")).setAsInteger(GetIdEntidad());
        q->open();
        // Column 0 becomes the item's data and column 1 its text. elegir() searches by that data,
        // so a query passed here must select the id first.
        for (q->first(); !q->eof(); q->next())
            c->addItem(q->field(1).asString(), q->field(0).asInteger());
    } catch (const platform::DatabaseError &e) {
        MsjError(e.message());
    }
}

// An id that is not in the list selects row 0. For the deposit and the carrier that is the fixed
// entry with id 0; the province lists have no such entry, so there it is the first province.
void elegir(QComboBox *c, qint64 id)
{
    const int i = c->findData(id);
    c->setCurrentIndex(i < 0 ? 0 : i);
}

void provincias(QComboBox *c)
{
    llenarCombo(c,
        { QStringLiteral("SELECT Id_Provincia, Provincia FROM kztables.Provincias ORDER BY "
                         "Id_Provincia") });
}

} // namespace

// Builds the three tabs, then connects the signals, then fills the combos and opens the index. The
// buttons and edits must exist before they are connected, and the provinces must be loaded before
// the locality lists that depend on them.
TFrmArbaCOTABM::TFrmArbaCOTABM(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmArbaCOTABM"));
    setWindowTitle(QStringLiteral("ARBA - COT"));
    PgCtrl = CrearControl<QTabWidget>(this, "PgCtrl");

    // Operaciones
    TabOperaciones = new QWidget(PgCtrl);
    MyQCOTIndice = CrearConsultaDtMod(this, "MyQCOTIndice");
    DBGridCOT = CrearGrillaDatos(TabOperaciones, "DBGridCOT");
    auto *lo = new QVBoxLayout(TabOperaciones);
    lo->addWidget(DBGridCOT, 1);
    lo->addLayout(CrearFilaBotones(TabOperaciones,
        { { BtnAgregar, "BtnAgregar", QStringLiteral("  Agregar Operación") },
            { BtnEditar, "BtnEditar", QStringLiteral("Editar") },
            { BtnEliminar, "BtnEliminar", QStringLiteral("&Elimina") },
            { BtnImprimir, "BtnImprimir", QStringLiteral("&Imprimir COT") } }));
    PgCtrl->addTab(TabOperaciones, QStringLiteral("Operaciones"));

    // Datos Generales
    TabDatosGenerales = new QWidget(PgCtrl);
    LblFechaAlta = CrearControl<QLabel>(TabDatosGenerales, "LblFechaAlta");
    QWidget *tab = TabDatosGenerales;
    CboDeposito = CrearControl<QComboBox>(tab, "CboDeposito");
    EdDireccionOri = edit(tab, "EdDireccionOri", 60);
    EdDireccionNroOri = edit(tab, "EdDireccionNroOri", 5, true);
    EdPisoOri = edit(tab, "EdPisoOri", 5);
    EdDptoOri = edit(tab, "EdDptoOri", 5);
    CboProvinciaOri = CrearControl<QComboBox>(tab, "CboProvinciaOri");
    EdLocalidadOri = edit(tab, "EdLocalidadOri", 40);
    EdCodPostalOri = edit(tab, "EdCodPostalOri", 10);
    EdNroPlantaOri = edit(tab, "EdNroPlantaOri", 5, true);
    EdNroPuertaOri = edit(tab, "EdNroPuertaOri", 5, true);
    GrpOrigen = GrupoFilas(tab, "GrpOrigen", QStringLiteral("Origen del Traslado de Bienes"),
        { { "Depósito :", CboDeposito }, { "Dirección :", EdDireccionOri },
            { "Número :", EdDireccionNroOri }, { "Piso :", EdPisoOri }, { "Dpto :", EdDptoOri },
            { "Provincia :", CboProvinciaOri }, { "Localidad :", EdLocalidadOri },
            { "Cod. Postal :", EdCodPostalOri }, { "Nro. Planta :", EdNroPlantaOri },
            { "Nro. Puerta :", EdNroPuertaOri } });
    CboTransporte = CrearControl<QComboBox>(tab, "CboTransporte");
    EdCUITTransporte = edit(tab, "EdCUITTransporte", 20);
    // Read-only because it follows the carrier chosen in CboTransporte.
    EdCUITTransporte->setReadOnly(true);
    EdPatente = edit(tab, "EdPatente", 20);
    EdPatenteAcoplado = edit(tab, "EdPatenteAcoplado", 20);
    DtFechaSalida = CrearControl<QDateEdit>(tab, "DtFechaSalida");
    DtFechaSalida->setDisplayFormat(QStringLiteral("dd/MM/yy"));
    DtFechaSalida->setCalendarPopup(true);
    TmHoraSalida = CrearControl<QTimeEdit>(tab, "TmHoraSalida");
    TmHoraSalida->setDisplayFormat(QStringLiteral("HH:mm"));
    EdObservaciones = edit(tab, "EdObservaciones", 250);
    GrpTransporte = GrupoFilas(tab, "GrpTransporte", QStringLiteral("Datos del Transporte"),
        { { "Transporte :", CboTransporte }, { "CUIT :", EdCUITTransporte },
            { "Patente :", EdPatente }, { "Patente Acoplado :", EdPatenteAcoplado },
            { "Fecha Salida :", DtFechaSalida }, { "Hora Salida :", TmHoraSalida },
            { "Observaciones :", EdObservaciones } });
    auto *ld = new QVBoxLayout(TabDatosGenerales);
    auto *fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Fecha Alta :"), TabDatosGenerales));
    fila->addWidget(LblFechaAlta, 1);
    ld->addLayout(fila);
    auto *grupos = new QHBoxLayout;
    grupos->addWidget(GrpOrigen);
    grupos->addWidget(GrpTransporte);
    ld->addLayout(grupos, 1);
    PgCtrl->addTab(TabDatosGenerales, QStringLiteral("Datos Generales"));

    // Comprobantes Asociados al COT
    TabComprobantes = new QWidget(PgCtrl);
    MyQCompTMP = CrearConsultaDtMod(this, "MyQCompTMP");
    // The grid works on the work table, leaving out rows in state 22. The order by Id_Tmp matters
    // to AsociarComprobante, which looks for the new voucher at the end.
    MyQCompTMP->setSql({ QStringLiteral("SELECT * FROM COTCompTMP"),
        QStringLiteral("WHERE Estado <> 22 ORDER BY Id_Tmp") });
    MyQLineas = CrearConsultaDtMod(this, "MyQLineas");
    // The LEFT JOIN keeps a line even if its article is not found; CodigoCOT is then null.
    // PrecioXCant is the amount of the line: 3 units at 10 show 30.
    MyQLineas->setSql({ QStringLiteral("SELECT V.Id_Venta, V.Id_Comprobante, V.Id_Articulo, "
                                       "V.CodigoArticulo, V.DescripcionArticulo, V.Cantidad,"),
        QStringLiteral("  V.Precio * V.Cantidad AS PrecioXCant, A.CodigoCOT"),
        QStringLiteral("FROM Ventas V LEFT JOIN Articulos A ON A.Id_Articulo = V.Id_Articulo"),
        QStringLiteral("WHERE (V.Id_Comprobante = :c) AND (V.Id_Articulo > 0)"),
        QStringLiteral("  AND NOT (V.Estado IN (3, 22))"), QStringLiteral("ORDER BY V.Id_Venta") });
    DBGridComp = CrearGrillaDatos(TabComprobantes, "DBGridComp");
    DBGridLineas = CrearGrillaDatos(TabComprobantes, "DBGridLineas");
    EdDireccionDestino = edit(TabComprobantes, "EdDireccionDestino", 60);
    EdDireccionNroDestino = edit(TabComprobantes, "EdDireccionNroDestino", 5, true);
    EdPisoDestino = edit(TabComprobantes, "EdPisoDestino", 5);
    EdDptoDestino = edit(TabComprobantes, "EdDptoDestino", 5);
    EdCodPostalDestino = edit(TabComprobantes, "EdCodPostalDestino", 10);
    CboProvinciaDestino = CrearControl<QComboBox>(TabComprobantes, "CboProvinciaDestino");
    EdLocalidadDestino = edit(TabComprobantes, "EdLocalidadDestino", 40);
    EdTransporteDestino = edit(TabComprobantes, "EdTransporteDestino", 60);
    // Shown for information: mostrarDestino fills it from the voucher's row, and it is not
    // connected to guardarDestino like the other destination edits.
    EdTransporteDestino->setReadOnly(true);
    BtnMapa = CrearBoton(TabComprobantes, "BtnMapa", QStringLiteral("Mapa"));
    GrpDestino = GrupoFilas(TabComprobantes, "GrpDestino",
        QStringLiteral("Datos de destino del Comprobante"),
        { { "Dirección :", EdDireccionDestino }, { "Número :", EdDireccionNroDestino },
            { "Piso :", EdPisoDestino }, { "Dpto :", EdDptoDestino },
            { "Cod. Postal :", EdCodPostalDestino }, { "Provincia :", CboProvinciaDestino },
            { "Localidad :", EdLocalidadDestino }, { "Transporte :", EdTransporteDestino },
            { "", BtnMapa } });
    auto *lc = new QVBoxLayout(TabComprobantes);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(DBGridComp, 1);
    arriba->addWidget(GrpDestino);
    lc->addLayout(arriba, 1);
    lc->addWidget(DBGridLineas, 1);
    lc->addLayout(CrearFilaBotones(TabComprobantes,
        { { BtnAsociar, "BtnAsociar", QStringLiteral("   Asociar Comprobante") },
            { BtnEliminarAsoc, "BtnEliminarAsoc", QStringLiteral("&Elimina Asociación") },
            { BtnObtenerCOT, "BtnObtenerCOT", QStringLiteral("Obtener COT") } }));
    PgCtrl->addTab(TabComprobantes, QStringLiteral("Comprobantes Asociados al COT"));

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(PgCtrl, 1);
    raiz->addLayout(CrearFilaBotones(this,
        { { BtnGrabar, "BtnGrabar", QStringLiteral("&Guardar") },
            { BtnCancelar, "BtnCancelar", QStringLiteral("Cancelar") },
            { BtnSalir, "BtnSalir", QStringLiteral("&Salir") } },
        true));

    // Runs after the CrearFilaBotones calls that are handed the button pointers. Grabar goes
    // through a lambda that drops the id it returns.
    ConectarClics(this,
        { { BtnAgregar, &TFrmArbaCOTABM::Agregar }, { BtnEditar, &TFrmArbaCOTABM::Editar },
            { BtnEliminar, &TFrmArbaCOTABM::Eliminar }, { BtnImprimir, &TFrmArbaCOTABM::Imprimir },
            { BtnAsociar, &TFrmArbaCOTABM::AsociarComprobante },
            { BtnEliminarAsoc, &TFrmArbaCOTABM::EliminarAsociacion },
            { BtnObtenerCOT, &TFrmArbaCOTABM::ObtenerCOT },
            { BtnMapa, &TFrmArbaCOTABM::MostrarMapa }, { BtnGrabar, [this] { Grabar(); } },
            { BtnCancelar, &TFrmArbaCOTABM::Cancelar }, { BtnSalir, &QDialog::reject } });
    connect(
        DBGridLineas, &QAbstractItemView::doubleClicked, this, &TFrmArbaCOTABM::ElegirCodigoLinea);
    // Editing, deleting and printing depend on the row the index stands on, so the rules are
    // applied again on a row change.
    connect(DBGridCOT->datasetModel(), &platform::DatasetModel::currentRowChanged, this,
        [this] { aplicarReglas(); });
    // Id 0 is the PROPIO entry and clears the CUIT. This also fires when code changes the
    // selection, which is why mostrarOperacion writes the CUIT after choosing the carrier.
    connect(CboTransporte, &QComboBox::currentIndexChanged, this, [this] {
        const qint64 id = CboTransporte->currentData().toLongLong();
        EdCUITTransporte->setText(id != 0 ? GetCUITEmpresa(id) : QString());
    });
    // A destination typed here goes to the work table at once.
    const auto alSalir = [this](QLineEdit *e, const char *columna, bool esNumero) {
        // editingFinished comes on Enter or when the focus leaves, so the table is written once
        // per edit and not on each keystroke. Numeric columns go through numero() and receive the
        // clamped value.
        connect(e, &QLineEdit::editingFinished, this, [this, e, columna, esNumero] {
            guardarDestino(columna, esNumero ? QVariant(numero(e)) : QVariant(e->text()));
        });
    };
    alSalir(EdDireccionDestino, "DireccionDestino", false);
    alSalir(EdDireccionNroDestino, "DireccionNroDestino", true);
    alSalir(EdPisoDestino, "PisoDestino", false);
    alSalir(EdDptoDestino, "DptoDestino", false);
    alSalir(EdCodPostalDestino, "CodPostalDestino", false);
    alSalir(EdLocalidadDestino, "LocalidadDestino", false);
    // activated is emitted for a choice by the user, not for setCurrentIndex. With
    // currentIndexChanged, mostrarDestino would write to the table merely by showing a row.
    connect(CboProvinciaDestino, &QComboBox::activated, this, [this] {
        guardarDestino("CodigoProvDestino", CboProvinciaDestino->currentData());
        const QString nombre = CboProvinciaDestino->currentText();
        // A province whose name contains "capital", in upper or lower case, is stored under the
        // name BUENOS AIRES, while CodigoProvDestino keeps the code of the chosen entry.
        guardarDestino("ProvinciaDestino",
            nombre.contains(QStringLiteral("capital"), Qt::CaseInsensitive)
                ? QStringLiteral("BUENOS AIRES")
                : nombre);
    });

    provincias(CboProvinciaOri);
    provincias(CboProvinciaDestino);
    // The origin needs no callback: its edits stay on screen until leerOperacion collects them.
    // The destination passes one because setText does not emit editingFinished, so a completed
    // locality would not reach the work table.
    conectarLocalidades(CboProvinciaOri, EdLocalidadOri, EdCodPostalOri, {});
    conectarLocalidades(CboProvinciaDestino, EdLocalidadDestino, EdCodPostalDestino, [this] {
        // Storing one refreshes the edits from the work table: both are read first.
        const QString localidad = EdLocalidadDestino->text();
        const QString codPostal = EdCodPostalDestino->text();
        guardarDestino("LocalidadDestino", localidad);
        guardarDestino("CodPostalDestino", codPostal);
    });
    // Id 0 stands for the fiscal address, which has no row in Depositos. It is stored in
    // IdDepositoOri like another deposit's id.
    llenarCombo(CboDeposito,
        { QStringLiteral("SELECT Id_Deposito, Nombre FROM Depositos"),
            QStringLiteral("WHERE (Id_Entidad = :e) AND (Estado = 20) ORDER BY Nombre") },
        { { 0, QStringLiteral("Domicilio Fiscal") } });
    llenarCombo(CboTransporte,
        { QStringLiteral("SELECT Id_Empresa, Nombre FROM Empresas"),
            QStringLiteral("WHERE (Id_Entidad = :e) AND (Clase = 'R') AND (Estado = 20)"),
            QStringLiteral("ORDER BY Nombre") },
        { { 0, QStringLiteral("PROPIO") } });
    // Prepares the work table with no stored operation behind it, as Agregar and Cancelar do.
    PrepararComprobantesCOT(0);
    RefrescarIndice();
    PgCtrl->setCurrentWidget(TabOperaciones);
    resize(1100, 650);
}

// Gives the locality edit a completer fed with the localities of the selected province. Rows read
// "Locality (code)", so places that share a name can be told apart by postal code. The model and
// the completer are children of the edit and are destroyed with it.
void TFrmArbaCOTABM::conectarLocalidades(QComboBox *provincia, QLineEdit *localidad,
    QLineEdit *codPostal, const std::function<void()> &elegida)
{
    auto *modelo = new QStandardItemModel(localidad);
    auto *c = new QCompleter(modelo, localidad);
    c->setCaseSensitivity(Qt::CaseInsensitive);
    localidad->setCompleter(c);
    const auto cargar = [modelo, provincia] {
        // Emptied before the query, so a failed load does not leave the localities of the previous
        // province on offer.
        modelo->clear();
        try {
            auto q = LeerDtMod(
                { QStringLiteral("SELECT Localidad, CodPostal"),
                    QStringLiteral("FROM kztables.COTLocalidades WHERE CodProvincia = :p"),
                    QStringLiteral("ORDER BY Localidad, CodPostal") },
                QStringLiteral("p"), provincia->currentData().toInt());
            for (q->first(); !q->eof(); q->next()) {
                const QString l = q->field(0).asString(), cp = q->field(1).asString();
                auto *item = new QStandardItem(l + QStringLiteral(" (") + cp + QLatin1Char(')'));
                // The two parts are also kept apart in the item's roles, so choosing a row needs
                // no parsing of the displayed text.
                item->setData(l, Qt::UserRole);
                item->setData(cp, Qt::UserRole + 1);
                modelo->appendRow(item);
            }
        } catch (const platform::DatabaseError &e) {
            MsjError(e.message());
        }
    };
    connect(provincia, &QComboBox::currentIndexChanged, localidad, cargar);
    // The overload with the index is needed to reach the two roles; the text overload would carry
    // just the combined string.
    connect(c, qOverload<const QModelIndex &>(&QCompleter::activated), localidad,
        [localidad, codPostal, elegida](const QModelIndex &i) {
            const QString l = i.data(Qt::UserRole).toString();
            const QString cp = i.data(Qt::UserRole + 1).toString();
            // The completion shows the postal code too: the field keeps the locality alone.
            QTimer::singleShot(0, localidad, [localidad, codPostal, elegida, l, cp] {
                localidad->setText(l);
                codPostal->setText(cp);
                if (elegida)
                    elegida();
            });
        });
    // The combo was filled before the connection above was made, so the first list has to be
    // loaded by hand.
    cargar();
}

qint64 TFrmArbaCOTABM::idIndice() const
{
    // Callers take 0 as no operation to act on.
    return IdFilaActual(MyQCOTIndice, QStringLiteral("Id_COT"));
}

qint64 TFrmArbaCOTABM::idTmpActual() const
{
    return IdFilaActual(MyQCompTMP, QStringLiteral("Id_Tmp"));
}

void TFrmArbaCOTABM::RefrescarIndice(qint64 idCot)
{
    // The text is set again on each call, so the filter is built anew. CantComp counts the
    // operation's stored vouchers in COTSComprobantes, not those of the work table, and leaves out
    // state 22.
    MyQCOTIndice->setSql({ QStringLiteral("SELECT C.Id_COT, C.Id_Entidad, C.NroIntCOT, "
                                          "C.FechaAlta, C.FechaSalida, C.HoraSalida, C.Patente,"),
        QStringLiteral("  C.Observaciones, C.CodigoCOT, C.Estado,"),
        QStringLiteral("  GetNombreEstado(C.Estado) AS EstadoStr,"),
        QStringLiteral("  (SELECT COUNT(*) FROM COTSComprobantes CC WHERE CC.Id_COT = C.Id_COT "
                       "AND CC.Estado <> 22) AS CantComp"),
        QStringLiteral("FROM COTS AS C"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(33, QStringLiteral("C")),
        QStringLiteral("ORDER BY C.Id_COT") });
    try {
        MyQCOTIndice->open();
    } catch (const platform::DatabaseError &e) {
        MsjError(e.message());
        return;
    }
    MostrarColumnas(DBGridCOT, MyQCOTIndice,
        { { QStringLiteral("NroIntCOT"), QStringLiteral("Nro.Int.") },
            { QStringLiteral("FechaAlta"), QStringLiteral("Fecha Alta") },
            { QStringLiteral("FechaSalida"), QStringLiteral("Fecha Salida") },
            { QStringLiteral("HoraSalida"), QStringLiteral("Hora Salida") },
            { QStringLiteral("Patente"), QStringLiteral("Patente") },
            { QStringLiteral("Observaciones"), QStringLiteral("Observaciones") },
            { QStringLiteral("CodigoCOT"), QStringLiteral("COT") },
            { QStringLiteral("CantComp"), QStringLiteral("Cant.Comp.") },
            { QStringLiteral("EstadoStr"), QStringLiteral("Estado") } },
        QStringLiteral("Observaciones"));
    // With no id to return to, it stands on the last row, which is the highest Id_COT because of
    // the ORDER BY.
    if (idCot != 0)
        MyQCOTIndice->locate(QStringLiteral("Id_COT"), idCot);
    else
        MyQCOTIndice->last();
    aplicarReglas();
}

// Browsing enables the index commands and editing enables the two data tabs with save and cancel,
// so both groups are not available together. Call it after changing DSCOT or the index row, since
// it keeps no state of its own.
void TFrmArbaCOTABM::aplicarReglas()
{
    const bool browse = DSCOT == TEstadoForm::Browse;
    BtnAgregar->setEnabled(browse);
    BtnEditar->setEnabled(browse && idIndice() != 0);
    BtnEliminar->setEnabled(browse && idIndice() != 0);
    TabDatosGenerales->setEnabled(!browse);
    TabComprobantes->setEnabled(!browse);
    BtnGrabar->setEnabled(!browse);
    BtnCancelar->setEnabled(!browse);
    // Printing needs an authorized operation. The checks for an open, non-empty query come first
    // because the state is read from its current row.
    BtnImprimir->setEnabled(browse && idIndice() != 0 && MyQCOTIndice->isActive()
        && !MyQCOTIndice->isEmpty()
        && EnteroCampo(*MyQCOTIndice, u"Estado") == EstadoCOT::Autorizado);
}

void TFrmArbaCOTABM::mostrarOperacion()
{
    const TRCOT &o = Operacion;
    LblFechaAlta->setText(o.FechaAlta.toString(QStringLiteral("dd/MM/yy")));
    elegir(CboDeposito, o.IdDepositoOri);
    EdDireccionOri->setText(o.DireccionOri);
    EdDireccionNroOri->setText(QString::number(o.DireccionNroOri));
    EdPisoOri->setText(o.PisoOri);
    EdDptoOri->setText(o.DptoOri);
    elegir(CboProvinciaOri, o.CodigoProvOri);
    EdLocalidadOri->setText(o.LocalidadOri);
    EdCodPostalOri->setText(o.CodPostalOri);
    EdNroPlantaOri->setText(QString::number(o.NroPlantaOri));
    EdNroPuertaOri->setText(QString::number(o.NroPuertaOri));
    elegir(CboTransporte, o.IdEmpTransporte);
    // Must follow the choice of carrier, whose handler blanks this edit for id 0. An operation
    // with its own transport shows the CUIT stored in it; otherwise the carrier's is looked up.
    EdCUITTransporte->setText(o.IdEmpTransporte != 0 ? GetCUITEmpresa(o.IdEmpTransporte)
                                                     : QString::number(o.CUITTransporte));
    EdPatente->setText(o.Patente);
    EdPatenteAcoplado->setText(o.PatenteAcoplado);
    // A date edit cannot show an empty date, so an operation without one offers today's.
    // leerOperacion then takes that date as the operation's own.
    DtFechaSalida->setDate(o.FechaSalida.isValid() ? o.FechaSalida : QDate::currentDate());
    TmHoraSalida->setTime(o.HoraSalida);
    EdObservaciones->setText(o.Observaciones);
}

// Copies the controls over Operacion. Fields with no control here, such as IdCOT and FechaAlta,
// keep what Agregar or Editar loaded.
void TFrmArbaCOTABM::leerOperacion()
{
    TRCOT &o = Operacion;
    o.IdDepositoOri = CboDeposito->currentData().toLongLong();
    o.DireccionOri = EdDireccionOri->text();
    o.DireccionNroOri = numero(EdDireccionNroOri);
    o.PisoOri = EdPisoOri->text();
    o.DptoOri = EdDptoOri->text();
    o.CodigoProvOri = CboProvinciaOri->currentData().toInt();
    o.ProvinciaOri = o.CodigoProvOri != 0 ? CboProvinciaOri->currentText() : QString();
    o.LocalidadOri = EdLocalidadOri->text();
    o.CodPostalOri = EdCodPostalOri->text();
    o.NroPlantaOri = numero(EdNroPlantaOri);
    o.NroPuertaOri = numero(EdNroPuertaOri);
    const qint64 transporte = CboTransporte->currentData().toLongLong();
    // The CUIT is replaced only when the carrier changes, so saving an old operation keeps the one
    // it had. From carrier 0 to 15 it takes that company's CUIT; from 15 back to 0 it takes the
    // default that NuevaOperacionCOT puts in a scratch record.
    if (transporte != o.IdEmpTransporte) {
        TRCOT nueva;
        NuevaOperacionCOT(nueva);
        o.CUITTransporte
            = transporte != 0 ? ExtraerEntero64(GetCUITEmpresa(transporte)) : nueva.CUITTransporte;
    }
    // Assigned after the comparison above, which needs the previous carrier.
    o.IdEmpTransporte = transporte;
    o.Patente = EdPatente->text();
    o.PatenteAcoplado = EdPatenteAcoplado->text();
    o.FechaSalida = DtFechaSalida->date();
    o.HoraSalida = TmHoraSalida->time();
    o.Observaciones = EdObservaciones->text();
}

// Opens the work table as it stands, so PrepararComprobantesCOT has to run before it. Agregar and
// Editar both follow that order.
void TFrmArbaCOTABM::abrirComprobantes()
{
    try {
        MyQCompTMP->open();
    } catch (const platform::DatabaseError &e) {
        MsjError(e.message());
        return;
    }
    MostrarColumnas(DBGridComp, MyQCompTMP,
        { { QStringLiteral("FechaComp"), QStringLiteral("Fecha") },
            { QStringLiteral("CompStr"), QStringLiteral("Comprobante") } },
        QStringLiteral("CompStr"));
    // The dialog reaches this point each time an operation is opened. The flag keeps the handler
    // from being connected again, which would reload the destination and the lines several times
    // per row change.
    if (!m_comprobantesConectados) {
        m_comprobantesConectados = true;
        connect(
            DBGridComp->datasetModel(), &platform::DatasetModel::currentRowChanged, this, [this] {
                mostrarDestino();
                abrirLineas();
            });
    }
    // On the first opening the handler was not yet connected when the query opened, so the current
    // row is shown explicitly.
    mostrarDestino();
    abrirLineas();
}

void TFrmArbaCOTABM::abrirLineas()
{
    // The voucher is a query parameter, so the lines of another one appear only after closing,
    // binding its Id_Comp and opening again.
    MyQLineas->close();
    MyQLineas->paramByName(QStringLiteral("c"))
        .setAsInteger(IdFilaActual(MyQCompTMP, QStringLiteral("Id_Comp")));
    try {
        MyQLineas->open();
    } catch (const platform::DatabaseError &e) {
        MsjError(e.message());
        return;
    }
    MostrarColumnas(DBGridLineas, MyQLineas,
        { { QStringLiteral("CodigoCOT"), QStringLiteral("Codigo ARBA") },
            { QStringLiteral("CodigoArticulo"), QStringLiteral("Codigo") },
            { QStringLiteral("DescripcionArticulo"), QStringLiteral("Descripcion") },
            { QStringLiteral("Cantidad"), QStringLiteral("Cantidad") },
            { QStringLiteral("PrecioXCant"), QStringLiteral("Precio") } },
        QStringLiteral("DescripcionArticulo"));
}

// Shows the destination held by the current work row. With no row it blanks the edits and disables
// the group, so nothing can be typed without a voucher to receive it.
void TFrmArbaCOTABM::mostrarDestino()
{
    const bool hay = idTmpActual() != 0;
    GrpDestino->setEnabled(hay);
    const auto t = [&](const char *c) {
        return hay ? TextoCampo(*MyQCompTMP, QLatin1String(c)) : QString();
    };
    EdDireccionDestino->setText(t("DireccionDestino"));
    EdDireccionNroDestino->setText(t("DireccionNroDestino"));
    EdPisoDestino->setText(t("PisoDestino"));
    EdDptoDestino->setText(t("DptoDestino"));
    EdCodPostalDestino->setText(t("CodPostalDestino"));
    EdLocalidadDestino->setText(t("LocalidadDestino"));
    elegir(CboProvinciaDestino, hay ? EnteroCampo(*MyQCompTMP, u"CodigoProvDestino") : 0);
    const qint64 transporte = hay ? EnteroCampo(*MyQCompTMP, u"Id_EmpTranspDestino") : 0;
    // Three cases: no voucher leaves it blank, a voucher with carrier 0 shows PROPIO, and another
    // id shows the company's code and name.
    EdTransporteDestino->setText(!hay ? QString()
            : transporte != 0         ? GetCodigoNombreEmpresa(transporte)
                                      : QStringLiteral("PROPIO"));
}

void TFrmArbaCOTABM::guardarDestino(const char *columna, const QVariant &valor)
{
    const qint64 id = idTmpActual();
    if (id == 0)
        return;
    // A column name cannot be a bound parameter, so it is joined into the SQL. Callers must pass a
    // literal column of COTCompTMP; the value itself is bound.
    const QString c = QString::fromLatin1(columna);
    EjecutarDtMod(
        { QStringLiteral("UPDATE COTCompTMP SET ") + c + QStringLiteral(" = :v"),
            QStringLiteral("WHERE Id_Tmp = :t") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("v")).setValue(valor);
            q.paramByName(QStringLiteral("t")).setAsInteger(id);
        },
        QStringLiteral("No se pudo grabar el destino del Comprobante"));
    // Reads the row back, so code that takes the destination from the query, such as MostrarMapa,
    // sees the new value.
    MyQCompTMP->refresh();
}

void TFrmArbaCOTABM::Agregar()
{
    // Operacion and the work table are filled before they are shown, and the mode is set before
    // aplicarReglas so that the data tab is enabled when it becomes current.
    NuevaOperacionCOT(Operacion);
    PrepararComprobantesCOT(0);
    DSCOT = TEstadoForm::Insert;
    mostrarOperacion();
    abrirComprobantes();
    aplicarReglas();
    PgCtrl->setCurrentWidget(TabDatosGenerales);
}

void TFrmArbaCOTABM::Editar()
{
    // The operation is read again by id and not taken from the grid. If it cannot be loaded, the
    // dialog stays in browse mode with nothing changed on screen.
    if (!CargarOperacionCOT(idIndice(), Operacion))
        return;
    PrepararComprobantesCOT(Operacion.IdCOT);
    DSCOT = TEstadoForm::Edit;
    mostrarOperacion();
    abrirComprobantes();
    aplicarReglas();
    PgCtrl->setCurrentWidget(TabDatosGenerales);
}

void TFrmArbaCOTABM::Cancelar()
{
    DSCOT = TEstadoForm::Browse;
    // Drops the work rows of the abandoned edit. Operacion is left as it is, because Agregar and
    // Editar fill it again before the data tabs are enabled.
    PrepararComprobantesCOT(0);
    MyQCompTMP->close();
    MyQLineas->close();
    aplicarReglas();
    PgCtrl->setCurrentWidget(TabOperaciones);
}

// Returns 0 both when there is nothing being edited and when the save is refused. After a refusal
// the mode does not change, so the user can correct the data and try again.
qint64 TFrmArbaCOTABM::Grabar()
{
    if (DSCOT == TEstadoForm::Browse)
        return 0;
    leerOperacion();
    const qint64 id = GrabarOperacionCOT(Operacion);
    if (id == 0)
        return 0;
    DSCOT = TEstadoForm::Browse;
    // Standing on the saved operation matters to ObtenerCOT, whose Editar and Imprimir calls act
    // on the current index row.
    RefrescarIndice(id);
    return id;
}

void TFrmArbaCOTABM::Eliminar()
{
    if (EliminarOperacionCOT(idIndice()))
        RefrescarIndice();
}

void TFrmArbaCOTABM::Imprimir()
{
    // Works on the current index row, so a caller must place the index on the wanted operation
    // first.
    const qint64 id = idIndice();
    if (id == 0 || !AbrirFormularioAFIP(FormularioARBACOT))
        return;
    QString pdf;
    ImprimirCOT(id, pdf);
}

void TFrmArbaCOTABM::AsociarComprobante()
{
    TRComprobante comp;
    SetOfTipoComprobante tipos = TiposFacturas;
    // Delivery notes are offered together with the invoice types.
    tipos.incluir(TipoCmp::Remito);
    if (MostrarComprobantes(QStringLiteral("Remitos Pendientes"), false, false, 0, tipos, {}, comp)
            != QMessageBox::Ok
        || comp.IdComprobante == 0)
        return;
    if (AsociarComprobanteCOT(Operacion.IdCOT, comp.IdComprobante)) {
        // The refresh brings in the row just added, and last() stands on it, given the order by
        // Id_Tmp, so its destination can be completed at once.
        MyQCompTMP->refresh();
        MyQCompTMP->last();
    }
    mostrarDestino();
    abrirLineas();
}

void TFrmArbaCOTABM::EliminarAsociacion()
{
    const qint64 id = idTmpActual();
    if (id == 0
        || !MsjConfirmacion(QStringLiteral("Seguro de eliminar la asociación de ")
            + TextoCampo(*MyQCompTMP, u"CompStr") + QStringLiteral(" al COT?")))
        return;
    EliminarAsociacionCOT(id);
    MyQCompTMP->refresh();
    // The current row may now be another voucher or none, so the destination and the lines are
    // shown again.
    mostrarDestino();
    abrirLineas();
}

void TFrmArbaCOTABM::ElegirCodigoLinea()
{
    if (!MyQLineas->isActive() || MyQLineas->isEmpty())
        return;
    // The current code goes in as the picker's starting value and the chosen one comes back in the
    // same variable.
    QString codigo = TextoCampo(*MyQLineas, u"CodigoCOT"), descripcion;
    const qint64 articulo = EnteroCampo(*MyQLineas, u"Id_Articulo");
    if (ServiciosExternosArticulos().SeleccionarCodigoArtCOT(codigo, descripcion)
        != QMessageBox::Ok)
        return;
    // The code belongs to the article, not to the line, so the choice applies to other lines with
    // that article too. The refresh shows it through the join.
    if (ActualizarCodigoCOTArticulo(articulo, codigo))
        MyQLineas->refresh();
}

void TFrmArbaCOTABM::ObtenerCOT()
{
    // The request works on the stored operation, so the screen is saved first. Grabar leaves the
    // dialog in browse mode; stopping at the key leaves the operation saved and no request sent.
    const qint64 id = Grabar();
    if (id == 0 || !AsegurarClaveARBACOT())
        return;
    TResultadoSolicitudCOT r;
    try {
        r = SolicitarCOT(id, CrearComponenteCOT());
    } catch (const ECOTSinRespuesta &e) {
        MsjError(e.Mensaje);
        return;
    }
    if (r.ArticuloSinCodigo != 0) {
        // The same picker a line's double click opens, on the article that lacks its code.
        Editar();
        PgCtrl->setCurrentWidget(TabComprobantes);
        // Tries the lines already open, then walks the vouchers, opening the lines of each until
        // the article turns up. If it is in the second of three, the walk stops there, with both
        // queries on the rows that ElegirCodigoLinea reads.
        if (MyQLineas->locate(QStringLiteral("Id_Articulo"), r.ArticuloSinCodigo) || [&] {
                for (MyQCompTMP->first(); !MyQCompTMP->eof(); MyQCompTMP->next()) {
                    abrirLineas();
                    if (MyQLineas->locate(QStringLiteral("Id_Articulo"), r.ArticuloSinCodigo))
                        return true;
                }
                return false;
            }())
            ElegirCodigoLinea();
        // The request is not repeated by itself: the operation is in edit mode again and the user
        // asks for the code once more.
        return;
    }
    // Rereads the state and code after the request. Imprimir and its button depend on this row.
    RefrescarIndice(id);
    if (r.Estado != TResultadoSolicitudCOT::Autorizada)
        return;
    MsjInformacion(QStringLiteral("COT (%1), Autorizado correctamente.").arg(r.Codigo));
    PgCtrl->setCurrentWidget(TabOperaciones);
    aplicarReglas();
    if (MsjConfirmacion(QStringLiteral("Imprimir COT ?")))
        Imprimir();
}

void TFrmArbaCOTABM::MostrarMapa()
{
    if (idTmpActual() == 0)
        return;
    // The address is taken from the work row, not from the edits: street "Mitre" and number 120
    // are passed as "Mitre 120".
    ServiciosCOT().MostrarMapaDestino(TextoCampo(*MyQCompTMP, u"DireccionDestino")
            + QLatin1Char(' ') + TextoCampo(*MyQCompTMP, u"DireccionNroDestino"),
        TextoCampo(*MyQCompTMP, u"LocalidadDestino"), TextoCampo(*MyQCompTMP, u"ProvinciaDestino"));
}

void TFrmArbaCOTABM::keyPressEvent(QKeyEvent *ev)
{
    // A key that AtenderTecla does not take goes on to the dialog's normal handling.
    if (!AtenderTecla(ev, { { Qt::Key_Escape, [this] { reject(); } } }))
        QDialog::keyPressEvent(ev);
}

void MostrarArbaCOT()
{
    // Declared before the dialog so that it is still in force while the dialog runs and is
    // destroyed after it.
    const TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmArbaCOTABM> dlg(PropietarioDialogo());
    dlg.Ejecutar();
}
