/*
 * Keeps and picks the replacement links between articles, one dialog serving both jobs. ModoInsert
 * decides the master query, the widgets shown and what a double click does. BuscarMaestros fills
 * the upper grid, whose current row drives CargarReemplazos for the lower one; ids are read back
 * from hidden grid columns, not from separate lists. In maintenance an added or ended link goes to
 * the database at once and a new search follows. The picker ends in Aceptar, and its caller then
 * reads the chosen id from the dialog.
 */
#include "articles/pantalla/frmarticulosreemplazos.h"

#include "articles/mantenimientoarticulo.h"
#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/frmarticulosabm.h"
#include "articles/pantalla/frmarticulosmuestra.h"
#include "foundation/aperturadialogo.h"
#include "foundation/clicsbotones.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The maintenance dialog while it is open; the picker does not register here. A QPointer turns
// null when its object is destroyed, so nothing has to reset it on the way out.
QPointer<TFrmArticulosReemplazos> g_editor;
}

TFrmArticulosReemplazos::TFrmArticulosReemplazos(
    bool modoInsert, qint64 idArtMaster, QWidget *owner)
    : QDialog(owner)
    , ModoInsert(modoInsert)
    , IdArtMaster(idArtMaster)
{
    auto *raiz
        = AbrirDialogo(this, "FrmArticulosReemplazos", QStringLiteral("Reemplazos de Articulos"));
    auto *busca = new QHBoxLayout;
    EdBusqueda = new QLineEdit(this);
    busca->addWidget(new QLabel(QStringLiteral("Descripción :"), this));
    busca->addWidget(EdBusqueda, 1);
    raiz->addLayout(busca);
    connect(EdBusqueda, &QLineEdit::returnPressed, this, &TFrmArticulosReemplazos::BuscarMaestros);
    // BuscarMaestros fills these five columns by position from its SELECT, so both orders must
    // change together. Column 0 carries the article id.
    GrdMaestros = CrearGrillaLectura(
        { QStringLiteral("Id"), QStringLiteral("Código"), QStringLiteral("Descripción"),
            QStringLiteral("Estado"), QStringLiteral("Reemplazos") },
        this);
    GrdMaestros->setColumnHidden(0, true);
    connect(GrdMaestros, &QTableWidget::itemSelectionChanged, this,
        &TFrmArticulosReemplazos::CargarReemplazos);
    raiz->addWidget(GrdMaestros, 1);
    LblReemplazos = new QLabel(this);
    raiz->addWidget(LblReemplazos);
    // Two hidden ids with different uses: column 0 is the replacing article, which is opened or
    // returned, and column 1 is the link itself, which is what gets ended.
    GrdReemplazos
        = CrearGrillaLectura({ QStringLiteral("Id"), QStringLiteral("Relación"),
                                 QStringLiteral("Código"), QStringLiteral("Descripción") },
            this);
    GrdReemplazos->setColumnHidden(0, true);
    GrdReemplazos->setColumnHidden(1, true);
    connect(GrdReemplazos, &QTableWidget::cellDoubleClicked, this, [this] {
        if (ModoInsert)
            MostrarDatosArticulo(IdReemplazoActual());
        else
            Aceptar();
    });
    raiz->addWidget(GrdReemplazos, 1);
    auto *pie = new QHBoxLayout;
    BtnAgregar = new QPushButton(QStringLiteral("Agregar reemplazo"), this);
    BtnEliminar = new QPushButton(QStringLiteral("Eliminar"), this);
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    for (auto *b : { BtnAgregar, BtnEliminar, BtnAceptar, BtnCancelar, BtnSalir }) {
        // In a QDialog, Enter inside a line edit also presses an auto-default button. Here Enter
        // has to run just the search.
        b->setAutoDefault(false);
        pie->addWidget(b);
    }
    raiz->addLayout(pie);
    connect(BtnAgregar, &QPushButton::clicked, this, [this] {
        const qint64 maestro = IdMaestroActual();
        // 0 covers three cases at once: no current master, no chooser set, and a cancelled choice.
        const qint64 elegido = maestro != 0 && ElegirArticulo ? ElegirArticulo() : 0;
        if (elegido == 0)
            return;
        AgregarReemplazoArticulo(maestro, elegido);
        // Searching again renews the count column of the masters and, through its last step, the
        // lower grid too.
        BuscarMaestros();
    });
    connect(BtnEliminar, &QPushButton::clicked, this, [this] {
        const int fm = GrdMaestros->currentRow(), fr = GrdReemplazos->currentRow();
        if (fm < 0 || fr < 0
            || !MsjConfirmacion(
                QStringLiteral("Seguro de eliminar la realacion entre %1 y %2?")
                    .arg(GrdMaestros->item(fm, 1)->text(), GrdReemplazos->item(fr, 2)->text())))
            return;
        EliminarReemplazoArticulo(GrdReemplazos->item(fr, 1)->text().toLongLong());
        BuscarMaestros();
    });
    ConectarClics(this,
        { { BtnAceptar, &TFrmArticulosReemplazos::Aceptar },
            { BtnCancelar, &TFrmArticulosReemplazos::reject },
            { BtnSalir, &TFrmArticulosReemplazos::reject } });
    // The picker hides the master grid but still uses it: its one row supplies the master id and
    // the label text.
    for (QWidget *w : std::initializer_list<QWidget *> {
             EdBusqueda, GrdMaestros, BtnAgregar, BtnEliminar, BtnSalir })
        w->setVisible(ModoInsert);
    BtnAceptar->setVisible(!ModoInsert);
    BtnCancelar->setVisible(!ModoInsert);
    ElegirArticulo = [] {
        TRArticulo a;
        return MostrarArticulos(ArtOrdXDescripcion, 2, {}, {}, true, true, false, a)
                == QMessageBox::Ok
            ? a.IdArticulo
            : qint64(0);
    };
    // Has to follow the creation of the label and buttons, because the search ends in
    // CargarReemplazos, which writes to them.
    BuscarMaestros();
    resize(680, 460);
}

void TFrmArticulosReemplazos::BuscarMaestros()
{
    // Taken before the grid is emptied, so that the same position can be selected again after the
    // reload.
    const int previa = GrdMaestros->currentRow();
    QStringList sql {
        QStringLiteral("SELECT A.Id_Articulo, A.Codigo, A.Descripcion, GetNombreEstado(A.Estado),"),
        QStringLiteral("  (SELECT COUNT(*) FROM Articulos_Relaciones AS AR WHERE (A.Id_Articulo = "
                       "AR.Id_ArtMaestro)"),
        QStringLiteral("     AND NOT(AR.Estado = 22)) AS CantRelaciones"),
        QStringLiteral("FROM Articulos AS A")
    };
    // The picker reads its master by id whatever its state. Maintenance lists articles of the
    // current entity, leaves out state 22 and filters by description; empty search text matches
    // any description that is not null.
    if (!ModoInsert)
        sql << QStringLiteral("WHERE (A.Id_Articulo = :a)");
    else
        sql << QStringLiteral("WHERE (A.Id_Entidad = :e)AND NOT(A.Estado = 22)")
            << QStringLiteral("  AND(A.Descripcion LIKE CONCAT('%', :d, '%'))")
            << QStringLiteral("ORDER BY A.Descripcion");
    auto q = ConsultaDtMod(sql);
    if (!ModoInsert) {
        q->paramByName(QStringLiteral("a")).setAsInteger(IdArtMaster);
    } else {
        QString d = EdBusqueda->text().trimmed();
        // The backslash goes first; done later, it would double the ones added for the two
        // wildcards. Typed text 10%_a is bound as 10\%\_a and so matches literally.
        d.replace(u'\\', QStringLiteral("\\\\"))
            .replace(u'%', QStringLiteral("\\%"))
            .replace(u'_', QStringLiteral("\\_"));
        q->paramByName(QStringLiteral("e")).setAsInteger(GetIdEntidad());
        q->paramByName(QStringLiteral("d")).setAsString(d);
    }
    q->open();
    GrdMaestros->setRowCount(0);
    for (q->first(); !q->eof(); q->next()) {
        const int f = GrdMaestros->rowCount();
        GrdMaestros->insertRow(f);
        for (int c = 0; c < 5; ++c)
            GrdMaestros->setItem(f, c, new QTableWidgetItem(q->field(c).asString().trimmed()));
    }
    // With three rows left, an earlier row 4 becomes 2, and -1 (nothing selected) becomes 0. The
    // row count test is needed because std::clamp requires an upper bound not below the lower one.
    if (GrdMaestros->rowCount() > 0)
        GrdMaestros->selectRow(std::clamp(previa, 0, GrdMaestros->rowCount() - 1));
    // Called directly as well as by the selection signal, so the lower grid, label and buttons are
    // also brought up to date when the search finds nothing.
    CargarReemplazos();
}

qint64 TFrmArticulosReemplazos::IdMaestroActual() const
{
    const int f = GrdMaestros->currentRow();
    return f < 0 ? 0 : GrdMaestros->item(f, 0)->text().toLongLong();
}

qint64 TFrmArticulosReemplazos::IdReemplazoActual() const
{
    const int f = GrdReemplazos->currentRow();
    return f < 0 ? 0 : GrdReemplazos->item(f, 0)->text().toLongLong();
}

void TFrmArticulosReemplazos::CargarReemplazos()
{
    // Without a current master the id is 0; the query still runs with it and the label is left
    // blank.
    const qint64 maestro = IdMaestroActual();
    LlenarGrillaLectura(GrdReemplazos,
        { QStringLiteral("SELECT A.Id_Articulo, AR.Id_ArtRelacion, A.Codigo, A.Descripcion"),
            QStringLiteral("FROM Articulos AS A, Articulos_Relaciones AS AR"),
            QStringLiteral("WHERE (A.Id_Articulo = AR.Id_ArtDetalle)AND NOT(AR.Estado = 22)"),
            QStringLiteral("  AND(AR.Id_ArtMaestro = :a) ORDER BY AR.Id_ArtRelacion") },
        4, maestro);
    const int f = GrdMaestros->currentRow();
    LblReemplazos->setText(f < 0
            ? QString()
            : QStringLiteral("Reemplazos de ( %1 - %2 )")
                  .arg(GrdMaestros->item(f, 1)->text(), GrdMaestros->item(f, 2)->text()));
    const bool hay = GrdReemplazos->rowCount() > 0;
    // More than appearance: Aceptar tests this enabled state, so it also governs F2 and the double
    // click.
    BtnAceptar->setEnabled(hay);
    BtnEliminar->setEnabled(hay);
}

void TFrmArticulosReemplazos::Aceptar()
{
    // F2 arrives here in maintenance too, hence the mode test. Requiring a current row means that
    // the caller gets a non-zero id after acceptance.
    if (!ModoInsert && BtnAceptar->isEnabled() && IdReemplazoActual() != 0)
        accept();
}

void TFrmArticulosReemplazos::keyPressEvent(QKeyEvent *ev)
{
    if (ev->key() == Qt::Key_F2) {
        Aceptar();
        return;
    }
    // Other keys keep the QDialog behaviour, such as Escape closing the dialog.
    QDialog::keyPressEvent(ev);
}

void MostrarReemplazosArticulos()
{
    if (g_editor) {
        MsjError(QStringLiteral("Editor de Reemplazos, ya se encuentra abierto"));
        return;
    }
    TFrmArticulosReemplazos f(true, 0);
    g_editor = &f;
    f.exec();
}

TModalResult SeleccionarReemplazoArticulo(qint64 idArtMaster, TRArticulo &articulo)
{
    LimpiarRegistroArticulo(articulo);
    TFrmArticulosReemplazos f(false, idArtMaster);
    if (f.exec() != QDialog::Accepted)
        return QMessageBox::Cancel;
    // The dialog is closed but not yet destroyed, so its grid can still give the current row.
    CargarArticulo(ArtOrdXId, f.IdReemplazoActual(), articulo);
    return QMessageBox::Ok;
}
