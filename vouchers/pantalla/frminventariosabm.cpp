/*
 * Previews the stock of a deposit, or the general stock, and then stores it as an inventory
 * voucher and prints it. Previsualizar has the InventTMP table built and shows it, Generar stores
 * the voucher and prints it, and Imprimir repeats the print. The enabled state of the buttons
 * enforces that order: generating needs a preview with rows, printing needs a stored inventory.
 * IdDep, Inv and Marca carry the deposit, the voucher and the save mark between the steps.
 */
#include "vouchers/pantalla/frminventariosabm.h"

#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/mensajes.h"
#include "platform/datagrid.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "session/servicioscondiciones.h"
#include "session/usuarios.h"
#include "vouchers/depositos/inventarios.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/pantalla/filtrogrilla.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shown while IdDep is 0, which means the general stock.
const QString kSinDeposito = QStringLiteral("Sin deposito asignado");
}

TFrmInventariosABM::TFrmInventariosABM(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Generar Inventarios"), false, QStringLiteral("Salir"))
{
    setObjectName(QStringLiteral("FrmInventariosABM"));
    MyQInventTMP = CrearConsultaLectura(this, "MyQInventTMP");
    auto *raiz = new QVBoxLayout(this);
    auto *datos = new QWidget(this);
    EdtDeposito = CrearEdit(datos, "EdtDeposito", 60);
    EdtDeposito->setReadOnly(true);
    EdtDeposito->setText(kSinDeposito);
    BtnDeposito = CrearBoton(datos, "BtnDeposito", QStringLiteral("..."));
    EdtResponsable = CrearEdit(datos, "EdtResponsable", 40);
    EdtResponsable->setReadOnly(true);
    EdtResponsable->setText(UsuarioActual.Usuario);
    DisponerFilas(datos,
        { { "Deposito :", { EdtDeposito, BtnDeposito } }, { "Responsable :", EdtResponsable } })
        ->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(datos);

    auto *grupo = new QLabel(QStringLiteral("Inventario previsualizo"), this);
    raiz->addWidget(grupo);
    cxGrdInventario = new platform::DataGrid(this);
    EdtFiltro = CrearFiltroGrilla(
        this, cxGrdInventario, { QStringLiteral("Codigo"), QStringLiteral("Descripcion") });
    raiz->addWidget(EdtFiltro);
    cxGrdInventario->setObjectName(QStringLiteral("cxGrdInventario"));
    cxGrdInventario->setEditable(false);
    cxGrdInventario->verticalHeader()->setVisible(false);
    raiz->addWidget(cxGrdInventario, 1);
    LblSinArticulos
        = AgregarAvisoSinFilas(raiz, this, "LblSinArticulos", QStringLiteral("Sin Artículos"));

    AgregarBotones(FilaBotones(), this,
        { { BtnPrevisualizar, "BtnPrevisualizar", QStringLiteral("Previsualizar Actualización") },
            { BtnGenerar, "BtnGenerar", QStringLiteral("Generar Inventario") },
            { BtnImprimir, "BtnImprimir", QStringLiteral("&Imprimir") } },
        0);
    // Nothing has been previewed or stored yet; Previsualizar and Generar enable these two as the
    // work advances.
    BtnGenerar->setEnabled(false);
    BtnImprimir->setEnabled(false);
    // "Salir" is the default and the cancel button at once.
    BtnCancelar->setVisible(false);
    BtnAceptar->setDefault(true);
    raiz->addLayout(FilaBotones());

    ConectarClics(this,
        { { BtnDeposito, &TFrmInventariosABM::ElegirDeposito },
            { BtnPrevisualizar, &TFrmInventariosABM::Previsualizar },
            { BtnGenerar, &TFrmInventariosABM::Generar },
            { BtnImprimir, &TFrmInventariosABM::Imprimir } });
    resize(760, 520);
}

void TFrmInventariosABM::ElegirDeposito()
{
    // The selector works on a copy, so IdDep changes only once the answer is known. An OK that
    // returns id 0 is handled like a Cancel.
    int id = IdDep;
    if (ServiciosCondiciones().MostrarDepositos(QStringLiteral("Seleccione el deposito"), false, id)
            == QMessageBox::Ok
        && id != 0) {
        IdDep = id;
        QString codigo, nombre;
        ServiciosCondiciones().GetCodigoNombreDeposito(id, codigo, nombre);
        EdtDeposito->setText(codigo.trimmed() + QStringLiteral(" - ") + nombre.trimmed());
    } else {
        // Cancelled: back to the general stock.
        IdDep = 0;
        EdtDeposito->setText(kSinDeposito);
    }
}

void TFrmInventariosABM::Previsualizar()
{
    // Closed first because the table behind it is about to be rebuilt. It also makes isActive
    // below mean that this preview succeeded, not an earlier one.
    MyQInventTMP->close();
    try {
        ArmarInventarioPrevio(IdDep);
        MyQInventTMP->setSql({ QStringLiteral("SELECT *"), QStringLiteral("FROM InventTMP"),
            QStringLiteral("ORDER BY Codigo") });
        MyQInventTMP->open();
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudo armar el inventario.\n") + e.message());
        // Leaves the query inactive after a failure, so the column setup is skipped and generating
        // stays disabled.
        MyQInventTMP->close();
    }
    if (MyQInventTMP->isActive()) {
        // The query selects every column of the table; all are hidden first and the four meant for
        // the user are then shown again, so a new column stays out of sight until it is added to
        // the list.
        for (int i = 0; i < MyQInventTMP->fieldCount(); ++i)
            MyQInventTMP->field(i).setVisible(false);
        for (const char *c : { "Codigo", "Descripcion", "Rubro", "Stock" })
            MyQInventTMP->fieldByName(QString::fromLatin1(c)).setVisible(true);
        platform::Field &stock = MyQInventTMP->fieldByName(QStringLiteral("Stock"));
        stock.setDisplayFormat(GetMascaraImporte());
        stock.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The dataset is attached on the first successful preview, when its fields exist. Later
        // previews reuse it and only need the columns refreshed.
        if (!cxGrdInventario->dataset())
            cxGrdInventario->setDataset(MyQInventTMP);
        cxGrdInventario->datasetModel()->refreshColumns();
        const int desc = cxGrdInventario->datasetModel()->columnOf(QStringLiteral("Descripcion"));
        // The description takes the width the other columns leave over.
        if (desc >= 0)
            cxGrdInventario->horizontalHeader()->setSectionResizeMode(desc, QHeaderView::Stretch);
    }
    // False both for a failed preview and for an empty one, so either shows the "Sin Artículos"
    // notice and disables generating.
    const bool hay = MyQInventTMP->isActive() && !MyQInventTMP->isEmpty();
    LblSinArticulos->setVisible(!hay);
    // A new preview allows one new inventory.
    LimpiarRegistroComprobante(Inv);
    // A fresh mark goes with each preview and not with each attempt: when Generar fails and is
    // tried again, it passes the same one.
    Marca = NuevaMarcaGrabacion();
    BtnGenerar->setEnabled(hay);
    // The voucher just cleared has no inventory to print, so printing waits for the next
    // successful Generar.
    BtnImprimir->setEnabled(false);
    // The filter text outlives the preview, so it is applied again to the new rows.
    FiltrarGrilla(cxGrdInventario, EdtFiltro->text(),
        { QStringLiteral("Codigo"), QStringLiteral("Descripcion") });
}

bool TFrmInventariosABM::Generar()
{
    // The button state doubles as the precondition, which also covers direct calls: without a
    // preview, or once the inventory is stored, nothing is generated.
    if (!BtnGenerar->isEnabled())
        return false;
    if (!GenerarInventario(Inv, Marca)) {
        // Nothing was stored: the user may try again.
        BtnGenerar->setEnabled(true);
        BtnImprimir->setEnabled(false);
        return false;
    }
    // The inventory is stored: a failed print leaves "&Imprimir" for another try.
    BtnGenerar->setEnabled(false);
    BtnImprimir->setEnabled(true);
    // The result is that of the print: false here does not mean that the inventory is missing. The
    // two buttons tell the cases apart, since generating stays enabled only when storing failed.
    return ImprimirInventario(Inv.IdComprobante);
}

void TFrmInventariosABM::Imprimir()
{
    // Prints the inventory already stored, by its id, without storing anything again.
    if (BtnImprimir->isEnabled())
        ImprimirInventario(Inv.IdComprobante);
}

TModalResult MostrarGenerarInventario()
{
    // The guard lives as long as this function, so it covers the whole run of the dialog.
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmInventariosABM> f(PropietarioDialogo());
    return f.Ejecutar();
}
