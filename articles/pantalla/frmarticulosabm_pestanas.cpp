// The article master form: the pictures, suppliers and lots tabs, and the buttons that open other
// forms (search, movements, deposit properties, brands, categories, transport code).

#include "articles/pantalla/frmarticulosabm.h"

#include "articles/mantenimientoarticulo.h"
#include "articles/pantalla/articulosporrubros.h"
#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/frmarticuloslotesseriesabm.h"
#include "articles/pantalla/frmarticulosmarcasabm.h"
#include "articles/pantalla/frmarticulosmuestramovdearticulo.h"
#include "articles/pantalla/frmarticulosrubrosmuestra.h"
#include "articles/pantalla/frmdepositosabm.h"
#include "articles/pantalla/frmdepositosarticulos.h"
#include "articles/pantalla/panelimagenesarticulo.h"
#include "articles/serviciosexternosarticulos.h"
#include "companies/combosempresas.h"
#include "companies/frmempresascodigo.h"
#include "foundation/controlesform.h"
#include "foundation/frmlinea.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "session/usuarios.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

// Adds its tabs to PageControl, which must therefore exist before the call. The button slots read
// IdArt and the current list items at the moment of the click, so one set of connections serves
// whichever article is shown.
void TFrmArticulosABM::ConstruirOtrasPestanas()
{
    // The generic slot parameter takes both member functions and lambdas. The button starts as a
    // child of the form and is moved under the tab's page once its layout is installed there.
    const auto boton = [this](const char *nombre, const QString &texto, auto slot) {
        auto *b = CrearBoton(this, nombre, texto);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };

    PnlImagenes = new TPanelImagenesArticulo(PageControl);
    PageControl->addTab(PnlImagenes, QStringLiteral("Imagenes"));

    // Suppliers and their codes.
    auto *prov = new QWidget(PageControl);
    auto *provL = new QGridLayout(prov);
    LstProveedores = new QListWidget(prov);
    LstCodigos = new QListWidget(prov);
    // The slot takes no argument, so the row number is dropped and CargarCodigos has to look up
    // the current supplier itself. Both lists exist by now, which matters because the slot can run
    // as soon as a row becomes current.
    connect(
        LstProveedores, &QListWidget::currentRowChanged, this, &TFrmArticulosABM::CargarCodigos);
    provL->addWidget(new QLabel(QStringLiteral("Proveedores"), prov), 0, 0);
    LblCodigos = new QLabel(QStringLiteral("Códigos de Proveedor"), prov);
    provL->addWidget(LblCodigos, 0, 1);
    provL->addWidget(LstProveedores, 1, 0);
    provL->addWidget(LstCodigos, 1, 1);
    BtnNuevoProveedor
        = boton("BtnNuevoProveedor", QStringLiteral("&Nuevo"), &TFrmArticulosABM::NuevoProveedor);
    BtnEliminaProveedor = boton("BtnEliminaProveedor", QStringLiteral("&Eliminar"), [this] {
        // Null when no supplier is selected. The short circuit below then returns before
        // it->text() is reached.
        auto *it = LstProveedores->currentItem();
        if (!it
            || !MsjConfirmacion(
                QStringLiteral("Seguro de eliminar la realación con el  Proveedor \"%1\"")
                    .arg(it->text())))
            return;
        // The item data is the supplier's id, and the relation is found by supplier and article
        // together.
        EliminarProveedorArticulo(it->data(Qt::UserRole).toLongLong(), IdArt);
        CargarProveedores();
    });
    BtnNuevoProveedorCodigo
        = boton("BtnNuevoProveedorCodigo", QStringLiteral("&Nuevo Código"), [this] {
              // The selection is tested before the prompt, so without a supplier the user is never
              // asked for a code that would have no owner.
              auto *it = LstProveedores->currentItem();
              QString codigo;
              if (!it
                  || PedirLinea(QStringLiteral("Ingrese nuevo Código producto del Preveedor"),
                         codigo, true)
                      != QMessageBox::Ok)
                  return;
              AgregarCodigoProveedor(it->data(Qt::UserRole).toLongLong(), IdArt, codigo);
              CargarCodigos();
          });
    BtnEliminaCodigo = boton("BtnEliminaCodigo", QStringLiteral("&Elimina"), [this] {
        auto *it = LstCodigos->currentItem();
        if (!it
            || !MsjConfirmacion(
                QStringLiteral("Seguro de borrar Código de Proveedor \"%1\"").arg(it->text())))
            return;
        // Here the item data identifies the code entry itself, so neither the supplier nor IdArt
        // is passed.
        EliminarCodigoProveedor(it->data(Qt::UserRole).toLongLong());
        CargarCodigos();
    });
    auto *provBtns = new QHBoxLayout;
    provBtns->addWidget(BtnNuevoProveedor);
    provBtns->addWidget(BtnEliminaProveedor);
    provBtns->addStretch();
    provL->addLayout(provBtns, 2, 0);
    auto *codBtns = new QHBoxLayout;
    codBtns->addWidget(BtnNuevoProveedorCodigo);
    codBtns->addWidget(BtnEliminaCodigo);
    codBtns->addStretch();
    provL->addLayout(codBtns, 2, 1);
    PageControl->addTab(prov, QStringLiteral("Proveedores"));

    // Lots and series (read here; entered from the lots form).
    auto *lot = new QWidget(PageControl);
    auto *lotL = new QHBoxLayout(lot);
    GrdLotes = CrearGrillaLectura({ QStringLiteral("Lote"), QStringLiteral("Vence"),
                                      QStringLiteral("Unidades"), QStringLiteral("Estado") },
        lot);
    GrdSeries = CrearGrillaLectura(
        { QStringLiteral("Lote"), QStringLiteral("Nro. Serie"), QStringLiteral("Estado") }, lot);
    lotL->addWidget(GrdLotes);
    lotL->addWidget(GrdSeries);
    auto *btnAltaLotes = boton("BtnAltaLotesSeries", QStringLiteral("&Alta Lotes/Series"), [this] {
        // The grids are reloaded only when the lots form answers 1. With no article loaded it is
        // not opened at all.
        if (IdArt != 0 && AltaLotesSeries(IdArt, 0, 1) == 1)
            CargarLotes();
    });
    lotL->addWidget(btnAltaLotes, 0, Qt::AlignTop);
    PageControl->addTab(lot, QStringLiteral("Lotes y Series"));
}

// Leaving the browser without a choice keeps the current article and its pending edits. After a
// choice only the id is used, as CargarIndice loads the record again.
void TFrmArticulosABM::Buscar()
{
    TRArticulo elegido;
    if (!ElegirArticuloPorRubros(ArtOrdXDescripcion, elegido))
        return;
    CargarIndice(elegido.IdArticulo); // pending edits are discarded
    EdCodigo->setFocus();
}

void TFrmArticulosABM::NuevoProveedor()
{
    if (IdArt == 0)
        return;
    TREmpresa e;
    LimpiarRegistroEmpresa(e);
    // Accepting with no company (id 0) counts as cancelling, so no relation to an empty supplier
    // is stored.
    if (IngresarCodigoEmpresa(
            QStringLiteral("Seleccione un Proveedor"), e, false, ClasesEmpresa(QStringLiteral("P")))
            != QMessageBox::Ok
        || e.IdEmpresa == 0)
        return;
    RelacionarProveedorArticulo(e.IdEmpresa, IdArt);
    CargarProveedores();
    // The reloaded list is searched by id, since the new supplier may stand in any row. When this
    // changes the current row, currentRowChanged also loads that supplier's codes.
    for (int i = 0; i < LstProveedores->count(); ++i)
        if (LstProveedores->item(i)->data(Qt::UserRole).toLongLong() == e.IdEmpresa)
            LstProveedores->setCurrentRow(i);
}

void TFrmArticulosABM::PropiedadesEnDeposito()
{
    if (IdArt == 0)
        return;
    // Zero means no deposit chosen. Both the Ok answer and a nonzero number are needed before the
    // properties open.
    int deposito = 0;
    if (MostrarDepositos(QStringLiteral("Seleccione deposito"), false, deposito) == QMessageBox::Ok
        && deposito != 0)
        MostrarPropiedadesEnDeposito(deposito, IdArt);
}

void TFrmArticulosABM::ElegirMarca()
{
    // Goes in as the brand now selected and is read back after the call as the chosen one. An
    // empty combo gives 0.
    qint16 marca = qint16(CboMarca->currentData().toLongLong());
    if (MostrarMarcas(false, marca) != QMessageBox::Ok)
        return;
    // Taken before LlenarMarcas refills the combo, because afterwards the old selection can no
    // longer be read from it.
    const QVariant actual = CboMarca->currentData();
    LlenarMarcas();
    ElegirEnLista(CboMarca, QVariant(qint64(marca)));
    // Choosing the brand already set leaves the article unmodified: going from 5 to 5 marks
    // nothing, going from 5 to 7 does.
    if (CboMarca->currentData() != actual)
        Modifico();
}

void TFrmArticulosABM::EditarRubros()
{
    // The same permission number that Grabar needs to store edits.
    if (!TienePermiso(16, true))
        return;
    MostrarRubrosArticulos();
    // The selection is carried over the refill by value, not by position, so added or reordered
    // categories do not change the article's own. If its category is gone from the list,
    // ElegirEnLista gives the value an item of its own, and the article is not marked as modified.
    const QVariant actual = CboRubro->currentData();
    LlenarRubros();
    ElegirEnLista(CboRubro, actual);
}

void TFrmArticulosABM::ElegirCodigoCOT()
{
    if (IdArt == 0)
        return;
    // The code goes in as the starting value and comes back as the chosen one.
    QString codigo = EdCodigoCOT->text().trimmed(), descripcion;
    if (ServiciosExternosArticulos().SeleccionarCodigoArtCOT(codigo, descripcion)
        != QMessageBox::Ok)
        return;
    // Only the first 20 characters are kept, so a 23-character code loses its last three.
    EdCodigoCOT->setText(codigo.trimmed().left(20));
    EdCodigoCOT->setToolTip(descripcion);
    Modifico();
}
