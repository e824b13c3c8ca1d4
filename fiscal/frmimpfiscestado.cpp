/*
 * The window shows what the fiscal printer answers about itself, together with the printed
 * documents whose voucher is not saved. MostrarImpFiscEstado starts the printer first and shows
 * the window just when that works; it then fills the read-only boxes from outside the class,
 * reading numbered answers from the driver. The list of unsaved documents comes from
 * FiscalesPendientes instead, so it is loaded whatever the printer model. Resolving a row reloads
 * that list for the same point of sale and leaves the printer's boxes as they were.
 */
#include "fiscal/frmimpfiscestado.h"

#include "fiscal/borradorfiscal.h"
#include "fiscal/fiscalespendientes.h"
#include "fiscal/kzfiscal.h"
#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/mensajes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// A read-only box of the form: its member, object name and caption.
struct TCampoEstado
{
    // A pointer to member lets the tables in the constructor name a box that does not exist yet.
    // grupoLectura creates it and stores it in that member of the form.
    QLineEdit *TFrmImpFiscEstado::*campo;
    const char *nombre;
    const char *titulo;
};

// A titled group of read-only boxes, one row each, made on the form in the table's order.
QGroupBox *grupoLectura(
    TFrmImpFiscEstado *f, const QString &titulo, std::initializer_list<TCampoEstado> campos)
{
    // The group and its boxes are made without a parent. Adding them to a layout of the window
    // gives them one, and the window then deletes them.
    auto *gb = new QGroupBox(titulo);
    auto *form = new QFormLayout(gb);
    for (const TCampoEstado &c : campos) {
        auto *e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(c.nombre));
        e->setReadOnly(true);
        // Captions hold accented letters and are read as UTF-8, while the object names are plain
        // ASCII.
        form->addRow(QString::fromUtf8(c.titulo), e);
        // Until this line runs the member holds no valid box, so each box the window uses must
        // appear in one of the tables.
        f->*c.campo = e;
    }
    return gb;
}

QLabel *detalle(QGroupBox *gb, const char *nombre, const QString &titulo)
{
    auto *l = new QLabel;
    l->setObjectName(QString::fromLatin1(nombre));
    // The cast is not checked. It holds for a group made by grupoLectura, which has a form layout;
    // a group with another layout must not be passed here.
    static_cast<QFormLayout *>(gb->layout())->addRow(titulo, l);
    return l;
}

} // namespace

TFrmImpFiscEstado::TFrmImpFiscEstado(QWidget *parent)
    : QDialog(parent)
{
    auto *raiz
        = AbrirDialogo(this, "FrmImpFiscEstado", QStringLiteral("Estado Controlador Fiscal"));
    // This call replaces all the window flags, and Qt hides a visible window when they change, so
    // it is done while the dialog is still being built.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
    auto *fila = new QHBoxLayout;
    raiz->addLayout(fila);
    auto *izquierda = new QVBoxLayout;
    fila->addLayout(izquierda);

    using F = TFrmImpFiscEstado;
    // Each entry repeats the name as a member pointer and as text. The compiler checks the first
    // but not the second, so a renamed box needs both changed.
    izquierda->addWidget(grupoLectura(this, QStringLiteral("Controlador Fiscal"),
        { { &F::cxTextEdtImpFiscalMarcaModelo, "cxTextEdtImpFiscalMarcaModelo", "Modelo" },
            { &F::cxTextEdtID, "cxTextEdtID", "Id Controlador" } }));
    izquierda->addWidget(grupoLectura(this, QStringLiteral("Datos Inicialización"),
        { { &F::cxTextEdtRazonSocial, "cxTextEdtRazonSocial", "Razón Social" },
            { &F::cxMaskEdtCUIT, "cxMaskEdtCUIT", "Nro C.U.I.T" },
            { &F::cxMaskEdtFInicFisc, "cxMaskEdtFInicFisc", "Fecha Inicialización" },
            { &F::cxMaskEdtPtoVta, "cxMaskEdtPtoVta", "Punto de Venta" },
            { &F::cxMaskEdtFinicAct, "cxMaskEdtFinicAct", "Inicio Actividades" },
            { &F::cxMaskEdtCodIngBrut, "cxMaskEdtCodIngBrut", "Cod Ing.Brutos" },
            { &F::cxTextEdtCondIva, "cxTextEdtCondIva", "Condicion de I.V.A" },
            { &F::cxTextEdtIdFiscal, "cxTextEdtIdFiscal", "Id Controlador" } }));

    QGroupBox *gbEstado = grupoLectura(this, QStringLiteral("Estado Controlador Fiscal"),
        { { &F::cxMaskEdtStatusImpresor, "cxMaskEdtStatusImpresor", "Status de la Impresora" },
            { &F::cxMaskEdtStatusControlador, "cxMaskEdtStatusControlador",
                "Status del controlador" },
            { &F::cxMaskEdtStatusAuxiliar, "cxMaskEdtStatusAuxiliar", "Status auxiliar" },
            { &F::cxMaskEdtStatusDocumento, "cxMaskEdtStatusDocumento", "Status documento" },
            { &F::cxMaskEdtNroUltDocBC, "cxMaskEdtNroUltDocBC",
                "Nro último documento B/C emitido" },
            { &F::cxMaskEdtNroUltDocA, "cxMaskEdtNroUltDocA", "Nro último documento A emitido" },
            { &F::cxMaskEdtNroUltNCBC, "cxMaskEdtNroUltNCBC",
                "Nro última nota de crédito B/C emitida" },
            { &F::cxMaskEdtNroUltNCA, "cxMaskEdtNroUltNCA",
                "Nro último nota de crédito A emitida" },
            { &F::cxMaskEdtlNroUltRemito, "cxMaskEdtlNroUltRemito",
                "Nro último remito emitido" } });
    JvLblStatusImpresorStr = detalle(
        gbEstado, "JvLblStatusImpresorStr", QStringLiteral("Detalle Status de la Impresora"));
    JvLblStatusControladorStr = detalle(
        gbEstado, "JvLblStatusControladorStr", QStringLiteral("Detalle Status del controlador"));
    fila->addWidget(gbEstado);

    auto *gbPendientes = new QGroupBox(QStringLiteral("Comprobantes impresos sin guardar"));
    gbPendientes->setObjectName(QStringLiteral("GbFiscalesPendientes"));
    auto *lPendientes = new QVBoxLayout(gbPendientes);
    // The table starts with five columns, in the order in which CargarPendientes builds its cells.
    // A column added here needs its text at the same position there.
    TblFiscalesPendientes = CrearControl<QTableWidget>(gbPendientes, "TblFiscalesPendientes", 0, 5);
    TblFiscalesPendientes->setHorizontalHeaderLabels(
        { QStringLiteral("Comprobante"), QStringLiteral("Fecha"), QStringLiteral("Total"),
            QStringLiteral("Cliente"), QStringLiteral("Usuario") });
    TblFiscalesPendientes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows and one at a time: this is why filaElegida can take the row of the first selected
    // cell.
    TblFiscalesPendientes->setSelectionBehavior(QAbstractItemView::SelectRows);
    TblFiscalesPendientes->setSelectionMode(QAbstractItemView::SingleSelection);
    TblFiscalesPendientes->horizontalHeader()->setStretchLastSection(true);
    lPendientes->addWidget(TblFiscalesPendientes);
    BtnResolverPendiente = CrearControl<QPushButton>(
        gbPendientes, "BtnResolverPendiente", QStringLiteral("&Dar por resuelto"));
    BtnResolverPendiente->setToolTip(
        QStringLiteral("Sólo un supervisor: el comprobante impreso ya no se guardará"));
    lPendientes->addWidget(BtnResolverPendiente, 0, Qt::AlignRight);
    connect(
        BtnResolverPendiente, &QPushButton::clicked, this, &TFrmImpFiscEstado::resolverPendiente);
    // The button needs both a supervisor and a chosen row, and it is tested again on each change
    // of selection. CargarPendientes repeats the test after filling the table.
    connect(TblFiscalesPendientes, &QTableWidget::itemSelectionChanged, this,
        [this] { BtnResolverPendiente->setEnabled(EsSupervisor() && filaElegida() >= 0); });
    raiz->addWidget(gbPendientes);

    auto *aceptar = new QPushButton(QStringLiteral("&Aceptar"));
    aceptar->setObjectName(QStringLiteral("cxBtnAceptar"));
    aceptar->setDefault(true);
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
    raiz->addWidget(aceptar, 0, Qt::AlignRight);
}

void TFrmImpFiscEstado::CargarPendientes(qint32 idPtoVta)
{
    // Kept so that resolverPendiente can reload the same list without asking the caller again. A
    // value of 0 lists every point of sale of the entity.
    m_idPtoVta = idPtoVta;
    const QList<TRFiscalPendiente> pendientes = FiscalesPendientes(idPtoVta);
    // Removing the rows also deletes their cells, so a reload does not append to the earlier list.
    TblFiscalesPendientes->setRowCount(0);
    for (const TRFiscalPendiente &p : pendientes) {
        const int fila = TblFiscalesPendientes->rowCount();
        TblFiscalesPendientes->insertRow(fila);
        const QStringList celdas { GetNombreComprobante(p.Tipo).trimmed() + QLatin1Char(' ')
                + FormatearNroLegal(p.NroPtoVta, p.Numero.trimmed()),
            FechaAQDateTime(p.FechaHora).toString(QStringLiteral("dd/MM/yyyy HH:mm")),
            p.Total.toStringSistema(2), p.NombreEmpresa.trimmed(), p.Usuario.trimmed() };
        for (int c = 0; c < celdas.size(); ++c) {
            auto *item = new QTableWidgetItem(celdas[c]);
            // The first cell carries the row's id as hidden data. resolverPendiente finds the
            // document through it, so the id must stay in column 0 or both places must change.
            if (c == 0)
                item->setData(Qt::UserRole, p.Id);
            // The table takes ownership of the cell, so nothing here deletes it.
            TblFiscalesPendientes->setItem(fila, c, item);
        }
    }
    TblFiscalesPendientes->resizeColumnsToContents();
    // Set explicitly because filling the table need not produce a selection change, and the button
    // would otherwise keep the state it had before the reload.
    BtnResolverPendiente->setEnabled(EsSupervisor() && filaElegida() >= 0);
}

int TFrmImpFiscEstado::filaElegida() const
{
    const QList<QTableWidgetItem *> elegidos = TblFiscalesPendientes->selectedItems();
    // The result is -1 when nothing is selected. Callers test for a negative value before they use
    // it as a row.
    return elegidos.isEmpty() ? -1 : elegidos.first()->row();
}

void TFrmImpFiscEstado::resolverPendiente()
{
    const int fila = filaElegida();
    if (fila < 0)
        return;
    // The result is not needed: a refusal or a declined question leaves the row pending, and the
    // reload shows it again. The supervisor test on the button is a convenience, as the call
    // applies its own.
    ResolverFiscalPendiente(TblFiscalesPendientes->item(fila, 0)->data(Qt::UserRole).toLongLong());
    CargarPendientes(m_idPtoVta);
}

void MostrarImpFiscEstado(qint32 idPtoVta)
{
    // The guard is a local object, so its effect lasts until this function returns, including the
    // early return after an error.
    TEnterComoTabGuard enterComoTab(true);
    TFrmImpFiscEstado frm;
    // The printer has to be ready before it can be asked for its state. When it is not, the
    // function returns without showing the window, so the list of unsaved documents is not shown
    // either.
    if (!InicializarImpFiscal(idPtoVta)) {
        MsjError(QStringLiteral("No se pudo Inicializar el Controlador Fiscal."));
        return;
    }
    TKzFisc &d = *KzFisc();
    static const QHash<int, QString> nombres { { 8, QStringLiteral("Hasar 320") },
        { 13, QStringLiteral("Hasar 321") }, { 19, QStringLiteral("Hasar 330") },
        { 32, QStringLiteral("Hasar P441") }, { 35, QStringLiteral("Hasar 1120") },
        { 100, QStringLiteral("Epson Lx-300") } };
    // A model code that is not in the table gives an empty text and does not stop the rest.
    frm.cxTextEdtImpFiscalMarcaModelo->setText(nombres.value(d.ImpModelo));
    // The status and initialisation boxes are filled just for the models this test accepts. For
    // others they stay empty and the function goes on to the unsaved documents.
    if (fiscaldetalle::ModeloHasarConNombres(d.ImpModelo)) {
        // The status request comes before the reads, since the numbered answers below are the ones
        // it produces.
        d.HasarOcx->PedidoDeStatus();
        d.DebugRespuesta(true);
        THASAR &h = *d.HasarOcx;
        // The answer numbers do not follow the order of the boxes: 3 and 5 are the last B/C and A
        // documents, while 4 and 6 are the auxiliary and document states. Check the number against
        // its box before moving a line.
        frm.cxMaskEdtStatusImpresor->setText(h.Respuesta(1));
        frm.cxMaskEdtStatusControlador->setText(h.Respuesta(2));
        frm.cxMaskEdtStatusAuxiliar->setText(h.Respuesta(4));
        frm.cxMaskEdtStatusDocumento->setText(h.Respuesta(6));
        frm.cxMaskEdtNroUltDocBC->setText(h.Respuesta(3));
        frm.cxMaskEdtNroUltDocA->setText(h.Respuesta(5));
        frm.cxMaskEdtNroUltNCBC->setText(h.Respuesta(7));
        frm.cxMaskEdtNroUltNCA->setText(h.Respuesta(8));
        frm.cxMaskEdtlNroUltRemito->setText(h.Respuesta(9));
        frm.JvLblStatusImpresorStr->clear();
        frm.JvLblStatusControladorStr->clear();
        TRDatosInicFiscal datos;
        // This is a second request to the printer, so it comes after the status answers have been
        // copied. When it fails, its boxes stay empty and the status already shown remains.
        if (d.GetDatosInicializacion(datos)) {
            d.DebugRespuesta(true);
            const QString f = QStringLiteral("dd/MM/yyyy");
            frm.cxTextEdtRazonSocial->setText(datos.RazonSocial);
            frm.cxMaskEdtCUIT->setText(datos.NroCuit);
            frm.cxMaskEdtFInicFisc->setText(FechaAQDateTime(datos.FechaInic).toString(f));
            const QChar c = datos.CondIva.isEmpty() ? QChar() : datos.CondIva.at(0);
            frm.cxTextEdtCondIva->setText(c == QLatin1Char('E') ? QStringLiteral("Exento")
                    : c == QLatin1Char('I')                     ? QStringLiteral("Resp. Inscripto")
                    : c == QLatin1Char('M')                     ? QStringLiteral("Monotributo")
                                                                : QString());
            // The same serial number goes into two boxes, one in each of the groups on the left.
            frm.cxTextEdtIdFiscal->setText(datos.NroSerieImp);
            frm.cxTextEdtID->setText(datos.NroSerieImp);
            frm.cxMaskEdtPtoVta->setText(datos.NroPtoVta);
            frm.cxMaskEdtFinicAct->setText(FechaAQDateTime(datos.FechaInicAct).toString(f));
            frm.cxMaskEdtCodIngBrut->setText(datos.CodIBrutos);
        }
    }
    // This stands outside the model test so that the unsaved documents are listed even when the
    // printer gave no status.
    frm.CargarPendientes(idPtoVta);
    frm.exec();
}
