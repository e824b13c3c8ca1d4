/*
 * Builds new articles by combining base articles with the ticked variants of one group. Choosing a
 * group loads its items and makes a check box for each usable one; the preview turns the ticked
 * boxes back into items and computes the candidate articles; creation then passes those candidates
 * on with the user's last choices. The candidates in m_filas are the shared state: the preview
 * grid is always rebuilt from them, so grid row and vector index match. Changing the group empties
 * them, and a new preview is needed before anything can be created.
 */
#include "articles/pantalla/frmarticulosabmconvariantes.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/mensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Name of the dynamic property that ties a check box to its item. ElegirGrupo writes it and
// Previsualizar reads it, so both must use the same key.
const char *const kIdItem = "idItem";
}

// Expects a list of ids already checked, as MostrarArticulosConVariantes does before building the
// form.
TFrmArticulosABMConVariantes::TFrmArticulosABMConVariantes(const QString &ids, QWidget *owner)
    : QDialog(owner)
{
    auto *raiz = AbrirDialogo(
        this, "FrmArticulosABMConVariantes", QStringLiteral("Articulos - Variantes"));

    auto *grpBases = new QGroupBox(QStringLiteral("Articulos a Base"), this);
    auto *lb = new QVBoxLayout(grpBases);
    GrdBases
        = CrearGrillaLectura({ QStringLiteral("Código"), QStringLiteral("Descripción") }, grpBases);
    lb->addWidget(GrdBases);
    raiz->addWidget(grpBases, 1);

    auto *cab = new QHBoxLayout;
    CboGrupos = new QComboBox(this);
    cab->addWidget(new QLabel(QStringLiteral("Grupo de Variantes :"), this));
    cab->addWidget(CboGrupos, 1);
    raiz->addLayout(cab);

    auto *niveles = new QHBoxLayout;
    for (int n = 0; n < MaxNivelesVariantes; ++n) {
        GrpNivel[n] = new QGroupBox(QStringLiteral("Variantes Nivel %1").arg(n + 1), this);
        auto *l = new QVBoxLayout(GrpNivel[n]);
        // This stretch stays the last entry of the layout. ElegirGrupo relies on it when it
        // inserts boxes at count() - 1.
        l->addStretch(1);
        niveles->addWidget(GrpNivel[n], 1);
    }
    raiz->addLayout(niveles, 1);
    BtnPrevisualizar = new QPushButton(QStringLiteral("Previsualizar"), this);
    raiz->addWidget(BtnPrevisualizar, 0, Qt::AlignRight);

    GrpGenerar = new QGroupBox(this);
    auto *lg = new QVBoxLayout(GrpGenerar);
    GrdGenerar = CrearGrillaLectura(
        { QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Crear") },
        GrpGenerar);
    // The description takes the free width; the flag only what it needs.
    GrdGenerar->horizontalHeader()->setStretchLastSection(false);
    GrdGenerar->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    GrdGenerar->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    GrdGenerar->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    lg->addWidget(GrdGenerar);
    raiz->addWidget(GrpGenerar, 2);

    raiz->addLayout(CrearFilaBotones(this,
        { { BtnCrear, "BtnCrear", QStringLiteral("Crear Articulos") },
            { BtnSalir, "BtnSalir", QStringLiteral("&Salir") } },
        true));
    // Push buttons in a dialog are auto-default, so Enter in a field would press one of them.
    // Turning that off leaves Enter free for moving between fields.
    for (auto *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    connect(CboGrupos, &QComboBox::currentIndexChanged, this,
        &TFrmArticulosABMConVariantes::ElegirGrupo);
    connect(BtnPrevisualizar, &QPushButton::clicked, this,
        &TFrmArticulosABMConVariantes::Previsualizar);
    connect(BtnCrear, &QPushButton::clicked, this, &TFrmArticulosABMConVariantes::CrearArticulos);
    connect(BtnSalir, &QPushButton::clicked, this, &QDialog::accept);

    m_bases = CargarArticulosBase(ids);
    for (const TRArticulo &a : m_bases) {
        const int f = GrdBases->rowCount();
        GrdBases->insertRow(f);
        GrdBases->setItem(f, 0, new QTableWidgetItem(a.Codigo.trimmed()));
        GrdBases->setItem(f, 1, new QTableWidgetItem(a.Descripcion));
    }
    m_grupos = GruposVariantes();
    {
        // Adding the first entry to an empty combo changes its index and would already run
        // ElegirGrupo. With signals blocked, the group is loaded once, by the explicit call below.
        const QSignalBlocker bloqueo(CboGrupos);
        for (const TGrupoVariantes &g : m_grupos)
            CboGrupos->addItem(g.Descripcion);
        CboGrupos->setCurrentIndex(m_grupos.isEmpty() ? -1 : 0);
    }
    // With no groups the index is -1, which ElegirGrupo handles by hiding every level and leaving
    // the item list empty.
    ElegirGrupo(CboGrupos->currentIndex());
    resize(760, 600);
}

// Levels count from 1 while GrpNivel counts from 0, so nivel must lie between 1 and
// MaxNivelesVariantes. The stretch in the layout has no widget, and the cast drops it.
QList<QCheckBox *> TFrmArticulosABMConVariantes::Casillas(int nivel) const
{
    QList<QCheckBox *> r;
    auto *l = static_cast<QVBoxLayout *>(GrpNivel[nivel - 1]->layout());
    for (int i = 0; i < l->count(); ++i)
        if (auto *c = qobject_cast<QCheckBox *>(l->itemAt(i)->widget()))
            r << c;
    return r;
}

void TFrmArticulosABMConVariantes::ElegirGrupo(int indice)
{
    // The old preview belongs to the previous group. Emptying it first also disables the create
    // button through MostrarVista.
    m_filas.clear();
    MostrarVista();
    const bool hay = indice >= 0 && indice < m_grupos.size();
    const int niveles = hay ? m_grupos.at(indice).Niveles : 0;
    m_items = hay ? ItemsVariantes(m_grupos.at(indice).Id) : QVector<TItemVariante>();
    for (int n = 0; n < MaxNivelesVariantes; ++n) {
        GrpNivel[n]->setVisible(n < niveles);
        // Casillas returns a list of its own, so deleting boxes does not disturb the loop. A
        // deleted widget leaves its layout by itself.
        for (QCheckBox *c : Casillas(n + 1))
            delete c;
    }
    for (const TItemVariante &i : m_items) {
        // A level outside the boxes would index past the array: level 0, for instance, would ask
        // for GrpNivel[-1].
        if (i.Nivel < 1 || i.Nivel > MaxNivelesVariantes)
            continue;
        auto *l = static_cast<QVBoxLayout *>(GrpNivel[i.Nivel - 1]->layout());
        auto *c = new QCheckBox(
            i.Codigo + QStringLiteral(" - ") + i.Descripcion, GrpNivel[i.Nivel - 1]);
        c->setProperty(kIdItem, i.Id);
        const int nivel = i.Nivel;
        // Uses clicked and not toggled, because CasillaPulsada unticks other boxes from code and
        // must not be called again for each of them.
        connect(c, &QCheckBox::clicked, this, [this, c, nivel] { CasillaPulsada(c, nivel); });
        l->insertWidget(l->count() - 1, c); // above the stretch
    }
}

// Behaves like radio buttons on a level that has boxes beneath it, and leaves the others free.
// With boxes on levels 1 and 2 only, ticking a second box on level 1 unticks the first, while
// level 2 accepts several. The range test must come first, since Casillas(nivel + 1) would
// otherwise read past the last level.
void TFrmArticulosABMConVariantes::CasillaPulsada(QCheckBox *casilla, int nivel)
{
    // A level with a deeper level of variants unfolds from one variant only.
    if (nivel >= MaxNivelesVariantes || Casillas(nivel + 1).isEmpty())
        return;
    for (QCheckBox *c : Casillas(nivel))
        if (c != casilla)
            c->setChecked(false);
}

void TFrmArticulosABMConVariantes::Previsualizar()
{
    // One list per level, index 0 holding level 1, each in the order of its boxes.
    QVector<TItemVariante> tildados[MaxNivelesVariantes];
    for (int n = 0; n < MaxNivelesVariantes; ++n)
        for (QCheckBox *c : Casillas(n + 1)) {
            if (!c->isChecked())
                continue;
            const qint64 id = c->property(kIdItem).toLongLong();
            // The box carries only the id, so the full item is looked up again in the group's
            // loaded items.
            for (const TItemVariante &i : m_items)
                if (i.Id == id)
                    tildados[n].push_back(i);
        }
    m_filas = PrevisualizarArticulosVariantes(m_bases, ArmarSeleccionVariantes(tildados));
    MostrarVista();
}

void TFrmArticulosABMConVariantes::MostrarVista()
{
    GrdGenerar->setRowCount(0);
    for (const TArticuloVariante &f : m_filas) {
        const int r = GrdGenerar->rowCount();
        GrdGenerar->insertRow(r);
        GrdGenerar->setItem(r, 0, new QTableWidgetItem(f.Codigo));
        GrdGenerar->setItem(r, 1, new QTableWidgetItem(f.Descripcion));
        auto *crear = new QTableWidgetItem;
        // Checkable but not editable: the user can change the tick while the cell takes no text.
        crear->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        crear->setCheckState(f.Crear ? Qt::Checked : Qt::Unchecked);
        GrdGenerar->setItem(r, 2, crear);
    }
    GrpGenerar->setTitle(
        QStringLiteral("Articulos a Generar : ") + QString::number(m_filas.size()));
    BtnCrear->setEnabled(!m_filas.isEmpty());
}

void TFrmArticulosABMConVariantes::CrearArticulos()
{
    // The ticks live only in the grid until now. Row r is candidate r, so each one is copied back
    // by index; unticked rows are still passed on, with Crear false.
    for (int r = 0; r < m_filas.size() && r < GrdGenerar->rowCount(); ++r)
        m_filas[r].Crear = GrdGenerar->item(r, 2)->checkState() == Qt::Checked;
    CrearArticulosVariantes(m_filas);
}

void MostrarArticulosConVariantes(const QString &ids)
{
    if (ids.trimmed().isEmpty())
        return;
    if (!ListaIdsValida(ids)) {
        MsjError(QStringLiteral("La lista de Artículos a Base no es válida."));
        return;
    }
    // Declared before the form, so it is destroyed after it and stays in force for the whole exec.
    TEnterComoTabGuard enterComoTab(true);
    TFrmArticulosABMConVariantes f(ids);
    PrepararFormArticulos(&f);
    f.exec();
}
