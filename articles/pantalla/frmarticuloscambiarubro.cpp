/*
 * Moves one article, or a whole category, to another category, with a tab for either case. The
 * look-up field's cambiado signal refreshes RubroOriginal and the current category label, while
 * habilitar decides from the visible tab whether Accept is available. Ejecutar reads the same tab,
 * asks for confirmation and calls the matching change function. The category combos carry the code
 * as item data, and that data is what gets compared and passed on.
 */
#include "articles/pantalla/frmarticuloscambiarubro.h"

#include "articles/herramientasarticulos.h"
#include "articles/pantalla/frmarticulosrubrosmuestra.h"
#include "companies/combosempresas.h"
#include "foundation/appmsg.h"
#include "foundation/disposicionform.h"
#include "foundation/frmdlgbase.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

QComboBox *comboRubros(QWidget *padre)
{
    auto *c = new QComboBox(padre);
    // In MySQL, CONCAT gives NULL when any argument is NULL, so IFNULL keeps a category without a
    // name listed, as "7 - " for code 7. Inactive categories are left out of the choice.
    LlenarCombo(c,
        { QStringLiteral("SELECT CodRubro, CONCAT(CodRubro, ' - ', IFNULL(Nombre, ''))"),
            QStringLiteral("FROM Articulos_Rubros WHERE Activo ORDER BY CodRubro") });
    return c;
}

} // namespace

TFrmArticulosCambiaRubro::TFrmArticulosCambiaRubro(QWidget *owner)
    : TFrmHerramienta(owner, QStringLiteral("Reasigna Rubros en Productos e Historicos"))
{
    setObjectName(QStringLiteral("FrmArticulosCambiaRubro"));
    Pestanas = new QTabWidget(this);
    auto *uno = new QWidget(Pestanas);
    CampoArticulo = new TCampoArticuloHerramienta(uno, QStringLiteral("&Buscar [F3]"));
    CampoArticulo->Informar = [this](const QString &t) { LblEstado->setText(t); };
    LblRubroActual = new QLabel(uno);
    CmbRubroNuevo = comboRubros(uno);
    BtnRubros = new QPushButton(QStringLiteral("&Rubros"), uno);
    // Without this, Enter on the focused button would press it in a dialog, because Qt makes push
    // buttons there auto-default.
    BtnRubros->setAutoDefault(false);
    DisponerFilas(uno,
        { { "Código / Código de Barras", CampoArticulo }, { "Rubro Actual :", LblRubroActual },
            { "Nuevo Rubro :", CmbRubroNuevo }, { "", BtnRubros } });
    Pestanas->addTab(uno, QStringLiteral("Un Producto"));
    auto *todo = new QWidget(Pestanas);
    CmbRubroViejoTodos = comboRubros(todo);
    CmbRubroNuevoTodos = comboRubros(todo);
    DisponerFilas(todo,
        { { "Rubro Actual :", CmbRubroViejoTodos }, { "Nuevo Rubro :", CmbRubroNuevoTodos } });
    Pestanas->addTab(todo, QStringLiteral("Todo un Rubro"));
    Cuerpo(Pestanas);

    connect(CampoArticulo, &TCampoArticuloHerramienta::cambiado, this, [this] {
        // With no article found the original category is -1 and the label is emptied. With one
        // found, its own category is preselected in the combo, so accepting without choosing
        // another is recognised in Ejecutar as no change.
        RubroOriginal = CampoArticulo->Encontrado() ? CampoArticulo->Articulo.Rubro : -1;
        LblRubroActual->setText(
            CampoArticulo->Encontrado() ? QString::number(RubroOriginal) : QString());
        if (CampoArticulo->Encontrado())
            ElegirEnCombo(CmbRubroNuevo, RubroOriginal);
        habilitar();
    });
    connect(BtnRubros, &QPushButton::clicked, this, [] {
        QString codigos;
        SeleccionarRubroArticulo(true, false, codigos); // consultation only
    });
    for (QComboBox *c : { CmbRubroViejoTodos, CmbRubroNuevoTodos })
        connect(c, &QComboBox::currentIndexChanged, this, &TFrmArticulosCambiaRubro::habilitar);
    connect(Pestanas, &QTabWidget::currentChanged, this, &TFrmArticulosCambiaRubro::habilitar);
    // Nothing has emitted a signal yet, so the initial state of Accept has to be set by hand.
    habilitar();
    resize(620, 260);
}

void TFrmArticulosCambiaRubro::habilitar()
{
    // The first tab needs just a found article; whether the new category differs is left to
    // Ejecutar, as CmbRubroNuevo is not connected here. The second tab requires two different
    // categories.
    if (Pestanas->currentIndex() == 0)
        BtnAceptar->setEnabled(CampoArticulo->Encontrado());
    else
        BtnAceptar->setEnabled(
            CmbRubroViejoTodos->currentData() != CmbRubroNuevoTodos->currentData());
}

bool TFrmArticulosCambiaRubro::Ejecutar()
{
    if (Pestanas->currentIndex() == 0) {
        const int nuevo = CmbRubroNuevo->currentData().toInt();
        // The tests short-circuit, so the confirmation is not asked when there is no article or
        // the category is unchanged; those cases end with the same cancelled message as a refusal.
        if (!CampoArticulo->Encontrado() || nuevo == RubroOriginal
            || !MsjConfirmacion(
                QStringLiteral("Seguro de Realizar el Cambio de Rubro del Producto?."))) {
            MsjInformacion(QStringLiteral("Operación Cancelada"));
            return true;
        }
        // The success message depends on the Ok result; other results show nothing here. Every
        // path of this method returns true, so its return value does not tell whether anything was
        // changed.
        if (CambiarRubroArticulo(CampoArticulo->Articulo.IdArticulo, nuevo)
            == TResultadoHerramienta::Ok)
            MsjInformacion(QStringLiteral(
                "Se ha realizado el Cambio del Rubro en el Producto y su Historico"));
        return true;
    }
    const int viejo = CmbRubroViejoTodos->currentData().toInt(),
              nuevo = CmbRubroNuevoTodos->currentData().toInt();
    // A combo with no selection yields 0 through toInt, so two empty combos compare equal and
    // nothing is run. Unlike the first tab, this exit shows no message.
    if (viejo == nuevo
        || !MsjConfirmacion(QStringLiteral(
            "Seguro de Realizar el Cambio Completo del Rubro en Productos y Historicos ?.")))
        return true;
    if (CambiarRubroCompleto(viejo, nuevo) == TResultadoHerramienta::Ok)
        MsjInformacion(
            QStringLiteral("Se ha realizado el Cambio del Rubro en los Producto y sus Historicos"));
    return true;
}

void TFrmArticulosCambiaRubro::keyPressEvent(QKeyEvent *ev)
{
    // F3 opens the article search just on the first tab, where the look-up field lives; on the
    // other it goes to the base class.
    if (ev->key() == Qt::Key_F3 && Pestanas->currentIndex() == 0) {
        CampoArticulo->Elegir();
        return;
    }
    TFrmHerramienta::keyPressEvent(ev);
}

TModalResult MostrarCambiaRubro()
{
    // Declared before the dialog, the guard is in place while it runs and is destroyed after it.
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmArticulosCambiaRubro> dlg(PropietarioDialogo());
    return dlg.Ejecutar();
}
