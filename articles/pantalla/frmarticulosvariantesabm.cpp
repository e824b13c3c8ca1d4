/*
 * Maintains groups of article variants and the items on each level of a group. The chosen group
 * decides how many level tabs show, and group and tab together decide what CargarItems reads.
 * Combo entry i is m_grupos[i] and grid row f is m_items[f], so each list and its widget must be
 * refilled together. Adding and editing share one panel: MostrarEdicion opens it on a copy in
 * m_edicion, AceptarItem saves from it and CancelarItem closes it. m_cargando holds back the combo
 * and tab handlers while code moves those controls.
 */
#include "articles/pantalla/frmarticulosvariantesabm.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/editmayusculas.h"
#include "foundation/frmintdlg.h"
#include "foundation/frmlinea.h"
#include "foundation/mensajes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmArticulosVariantesABM::TFrmArticulosVariantesABM(QWidget *owner)
    : QDialog(owner)
{
    auto *raiz
        = AbrirDialogo(this, "FrmArticulosVariantesABM", QStringLiteral("Articulos - Variantes"));

    auto *cab = new QHBoxLayout;
    CboGrupos = new QComboBox(this);
    BtnNuevoGrupo = new QPushButton(QStringLiteral("Nuevo Grupo"), this);
    BtnEliminaGrupo = new QPushButton(QStringLiteral("Elimina Grupo"), this);
    cab->addWidget(new QLabel(QStringLiteral("Grupo de Variantes :"), this));
    cab->addWidget(CboGrupos, 1);
    cab->addWidget(BtnNuevoGrupo);
    cab->addWidget(BtnEliminaGrupo);
    raiz->addLayout(cab);

    // Levels count from 1 and tabs from 0, so each tab carries its level as data, tab 0 holding
    // level 1.
    TabNiveles = new QTabBar(this);
    for (int n = 1; n <= MaxNivelesVariantes; ++n) {
        TabNiveles->addTab(QStringLiteral("Nivel %1").arg(n));
        TabNiveles->setTabData(n - 1, n);
    }
    raiz->addWidget(TabNiveles);
    GrdItems = CrearGrillaLectura(
        { QStringLiteral("Id"), QStringLiteral("Código"), QStringLiteral("Descripción") }, this);
    GrdItems->setColumnHidden(0, true);
    raiz->addWidget(GrdItems, 1);

    PnlEdicion = new QWidget(this);
    auto *edicion = new QFormLayout(PnlEdicion);
    auto *cd = new QHBoxLayout;
    EdCodigo = new QLineEdit(PnlEdicion);
    EdCodigo->setMaxLength(20);
    EdDescripcion = new QLineEdit(PnlEdicion);
    EdDescripcion->setMaxLength(60);
    cd->addWidget(EdCodigo);
    cd->addWidget(EdDescripcion, 2);
    edicion->addRow(QStringLiteral("Codigo - Descripción :"), cd);
    EdObservacion = new QLineEdit(PnlEdicion);
    edicion->addRow(QStringLiteral("Observación :"), EdObservacion);
    edicion->addRow(CrearFilaBotones(PnlEdicion,
        { { BtnAceptarItem, "BtnAceptarItem", QStringLiteral("Aceptar") },
            { BtnCancelarItem, "BtnCancelarItem", QStringLiteral("Cancelar") } },
        true));
    raiz->addWidget(PnlEdicion);
    // The panel's visibility is also the sign that an edit is open; AceptarItem checks it.
    PnlEdicion->setVisible(false);

    auto *pie = new QHBoxLayout;
    BtnAgregarItem = new QPushButton(QStringLiteral("Agregar Item"), this);
    BtnEditar = new QPushButton(QStringLiteral("Editar"), this);
    BtnEliminaItem = new QPushButton(QStringLiteral("&Elimina"), this);
    BtnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    for (auto *b : { BtnAgregarItem, BtnEditar, BtnEliminaItem })
        pie->addWidget(b);
    pie->addStretch(1);
    pie->addWidget(BtnSalir);
    raiz->addLayout(pie);
    // Placed after the last button is created, since findChildren sees just the existing ones,
    // including those inside the panel. Otherwise Enter in a field could press one of them.
    for (auto *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    // Variant codes become part of article codes: typed in upper case.
    MayusculasAlEditar(EdCodigo);
    connect(CboGrupos, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_cargando)
            ElegirGrupo(i);
    });
    connect(TabNiveles, &QTabBar::currentChanged, this, [this](int i) {
        if (i < 0)
            return;
        // The level follows the tab even during loading; just the reading of items is held back. A
        // negative index, meaning no current tab, leaves the level as it was.
        m_nivel = TabNiveles->tabData(i).toInt();
        if (!m_cargando)
            CargarItems();
    });
    connect(
        GrdItems, &QTableWidget::cellDoubleClicked, this, &TFrmArticulosVariantesABM::EditarItem);
    ConectarClics(this,
        { { BtnNuevoGrupo, &TFrmArticulosVariantesABM::NuevoGrupo },
            { BtnEliminaGrupo, &TFrmArticulosVariantesABM::EliminarGrupo },
            { BtnAgregarItem, &TFrmArticulosVariantesABM::AgregarItem },
            { BtnEditar, &TFrmArticulosVariantesABM::EditarItem },
            { BtnEliminaItem, &TFrmArticulosVariantesABM::EliminarItem },
            { BtnAceptarItem, &TFrmArticulosVariantesABM::AceptarItem },
            { BtnCancelarItem, &TFrmArticulosVariantesABM::CancelarItem },
            { BtnSalir, &TFrmArticulosVariantesABM::accept } });

    // Comes last because it fills the grid and sets the state of buttons created above.
    CargarGrupos();
    resize(620, 460);
}

qint64 TFrmArticulosVariantesABM::IdGrupoActual() const
{
    const int i = CboGrupos->currentIndex();
    // 0 means "no group" to the callers. The lower bound covers the -1 of an empty combo.
    return i >= 0 && i < m_grupos.size() ? m_grupos.at(i).Id : 0;
}

void TFrmArticulosVariantesABM::CargarGrupos(int indice)
{
    // clear and the first addItem change the combo's index by themselves, which would otherwise
    // start ElegirGrupo on a half-filled list.
    m_cargando = true;
    m_grupos = GruposVariantes();
    CboGrupos->clear();
    for (const TGrupoVariantes &g : m_grupos)
        CboGrupos->addItem(g.Descripcion);
    m_cargando = false;
    // Brings the wanted position into range: with three groups, 5 becomes 2. Without groups it is
    // -1, which ElegirGrupo takes as zero levels.
    const int i = m_grupos.isEmpty() ? -1 : qBound(0, indice, int(m_grupos.size()) - 1);
    CboGrupos->setCurrentIndex(i);
    // Needed besides the signal: after filling, the combo already stands on 0, so setting 0 again
    // emits nothing. For another index ElegirGrupo runs twice, to the same effect.
    ElegirGrupo(i);
}

void TFrmArticulosVariantesABM::ElegirGrupo(int indice)
{
    const int niveles = indice >= 0 && indice < m_grupos.size() ? m_grupos.at(indice).Niveles : 0;
    // Moving and hiding tabs can emit currentChanged, and each one would read items before the
    // group is settled. The level is set by hand because no signal comes when tab 0 was already
    // current.
    m_cargando = true;
    TabNiveles->setCurrentIndex(0);
    m_nivel = 1;
    // A group of 2 levels shows tabs 0 and 1 and hides the rest.
    for (int n = 0; n < MaxNivelesVariantes; ++n)
        TabNiveles->setTabVisible(n, n < niveles);
    m_cargando = false;
    // An edit still open belongs to the group being left, so it is dropped without saving.
    CancelarItem();
    CargarItems();
}

void TFrmArticulosVariantesABM::CargarItems()
{
    m_items = ItemsVariantes(IdGrupoActual(), m_nivel);
    GrdItems->setRowCount(0);
    for (const TItemVariante &i : m_items) {
        const int f = GrdItems->rowCount();
        GrdItems->insertRow(f);
        GrdItems->setItem(f, 0, new QTableWidgetItem(QString::number(i.Id)));
        GrdItems->setItem(f, 1, new QTableWidgetItem(i.Codigo));
        GrdItems->setItem(f, 2, new QTableWidgetItem(i.Descripcion));
    }
    // Gives edit and delete a current row from the start, matching the buttons that
    // RefrescarBotones enables when there are items.
    if (GrdItems->rowCount() > 0)
        GrdItems->selectRow(0);
    RefrescarBotones();
}

void TFrmArticulosVariantesABM::RefrescarBotones()
{
    const bool hayItems = !m_items.isEmpty();
    const bool hayGrupo = IdGrupoActual() != 0;
    BtnEditar->setEnabled(hayItems);
    BtnEliminaItem->setEnabled(hayItems);
    BtnAgregarItem->setEnabled(hayGrupo);
    BtnEliminaGrupo->setEnabled(hayGrupo);
}

void TFrmArticulosVariantesABM::NuevoGrupo()
{
    QString nombre;
    if (PedirLineaLargo(QStringLiteral("Nuevo Grupo de Variantes"), nombre, 60, true)
        != QMessageBox::Ok)
        return;
    // The number proposed in the prompt. Nothing is stored until both questions are answered with
    // OK.
    qint32 niveles = 2;
    if (PedirEntero(QStringLiteral("Niveles del Grupo"), niveles) != QMessageBox::Ok)
        return;
    if (AgregarGrupoVariantes(nombre, niveles) == 0)
        return;
    // m_grupos does not hold the new group yet, so the list is read again for its size. With four
    // groups, index 3, the last entry, is selected.
    CargarGrupos(int(GruposVariantes().size()) - 1);
}

void TFrmArticulosVariantesABM::EliminarGrupo()
{
    const int i = CboGrupos->currentIndex();
    // The id test comes first: a non-zero id proves that i is a valid index for the m_grupos.at(i)
    // in the question.
    if (IdGrupoActual() == 0
        || !MsjConfirmacion(QStringLiteral("Seguro de eliminar el grupo de Variantes \"%1\" ?")
                                .arg(m_grupos.at(i).Descripcion)))
        return;
    EliminarGrupoVariantes(IdGrupoActual());
    CargarGrupos();
}

void TFrmArticulosVariantesABM::MostrarEdicion(const TItemVariante &item)
{
    // The copy keeps what the panel does not show, such as id, group and level, and serves as the
    // reference for detecting changes.
    m_edicion = item;
    EdCodigo->setText(item.Codigo);
    EdDescripcion->setText(item.Descripcion);
    EdObservacion->setText(item.Observacion);
    PnlEdicion->setVisible(true);
    EdCodigo->setFocus();
}

void TFrmArticulosVariantesABM::AgregarItem()
{
    if (IdGrupoActual() == 0)
        return;
    // Group and level are fixed when the panel opens, so moving to another tab before accepting
    // does not change where the item goes.
    TItemVariante nuevo;
    nuevo.IdGrupo = IdGrupoActual();
    nuevo.Nivel = m_nivel;
    MostrarEdicion(nuevo);
}

void TFrmArticulosVariantesABM::EditarItem()
{
    const int f = GrdItems->currentRow();
    if (f < 0 || f >= m_items.size())
        return;
    MostrarEdicion(m_items.at(f));
}

void TFrmArticulosVariantesABM::AceptarItem()
{
    if (!PnlEdicion->isVisible())
        return;
    // Starts from the copy so that the fields without a control pass through unchanged.
    TItemVariante item = m_edicion;
    // Applied again on saving, whatever the control did: " ab1 " is stored as "AB1".
    item.Codigo = EdCodigo->text().trimmed().toUpper();
    item.Descripcion = EdDescripcion->text().trimmed();
    item.Observacion = EdObservacion->text().trimmed();
    // Nothing is written when the cleaned texts equal the originals, and the panel stays open.
    // This also stops a new item whose three fields are blank.
    if (item.Codigo == m_edicion.Codigo && item.Descripcion == m_edicion.Descripcion
        && item.Observacion == m_edicion.Observacion)
        return;
    if (!GuardarItemVariante(item))
        return; // the panel stays, with what was typed
    // The item is already saved here; this call just closes the panel and empties m_edicion before
    // the list is read again.
    CancelarItem();
    CargarItems();
}

void TFrmArticulosVariantesABM::CancelarItem()
{
    PnlEdicion->setVisible(false);
    m_edicion = TItemVariante();
}

void TFrmArticulosVariantesABM::EliminarItem()
{
    const int f = GrdItems->currentRow();
    // The range test precedes the question because its text already reads m_items.at(f).
    if (f < 0 || f >= m_items.size()
        || !MsjConfirmacion(
            QStringLiteral("Seguro de eliminar el Variente \"%1\" ?").arg(m_items.at(f).Codigo)))
        return;
    EliminarItemVariante(m_items.at(f).Id);
    CargarItems();
}

void MostrarVariantesArticulos()
{
    // Lives until the function returns, so it covers the whole time the dialog is open.
    TEnterComoTabGuard enterComoTab(true);
    TFrmArticulosVariantesABM f;
    PrepararFormArticulos(&f);
    f.exec();
}
