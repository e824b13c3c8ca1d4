/*
 * Lists customs dispatches in a grid and lets the user pick one. SeleccionarDespacho sets the
 * filters on the form, runs FiltrarDespachos before showing it, and gives up if nothing is listed.
 * The choice lives in the grid's current row, whose id IdActual reads from the hidden first
 * column. Terminar records the answer in Resultado and closes the form, and SeleccionarDespacho
 * then turns that into its return code.
 */
#include "articles/pantalla/frmdespachosmuestra.h"

#include "articles/stock/despachos.h"
#include "foundation/aperturadialogo.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmDespachosMuestra::TFrmDespachosMuestra(QWidget *owner)
    : QDialog(owner)
{
    auto *raiz = AbrirDialogo(this, "FrmDespachosMuestra");
    auto *filtros = new QHBoxLayout;
    EdDespacho = new QLineEdit(this);
    ChkSoloActivos = new QCheckBox(QStringLiteral("Filtra solo Actívos"), this);
    filtros->addWidget(new QLabel(QStringLiteral("Despacho :"), this));
    filtros->addWidget(EdDespacho, 1);
    filtros->addWidget(ChkSoloActivos);
    raiz->addLayout(filtros);
    connect(EdDespacho, &QLineEdit::editingFinished, this, [this] { FiltrarDespachos(); });
    // clicked comes from the user, so SeleccionarDespacho can set the box with setChecked without
    // running the query. The query reads SoloActivos, not the box.
    connect(ChkSoloActivos, &QCheckBox::clicked, this, [this](bool v) {
        SoloActivos = v;
        FiltrarDespachos();
    });
    Grilla = new QTableWidget(0, 8, this);
    Grilla->setHorizontalHeaderLabels({ QStringLiteral("Id"), QStringLiteral("Despacho"),
        QStringLiteral("Origen"), QStringLiteral("Oficialización"), QStringLiteral("Proveedor"),
        QStringLiteral("Aduana"), QStringLiteral("Stock"), QStringLiteral("Activo") });
    Grilla->setColumnHidden(0, true);
    Grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    Grilla->verticalHeader()->hide();
    connect(Grilla, &QTableWidget::cellDoubleClicked, this, [this] { Terminar(QMessageBox::Ok); });
    raiz->addWidget(Grilla, 1);
    auto *pie = new QHBoxLayout;
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
    BtnMercadoInterno = new QPushButton(QStringLiteral("[F7] Mercado interno"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { Terminar(QMessageBox::Ok); });
    connect(BtnMercadoInterno, &QPushButton::clicked, this, [this] { Terminar(kMercadoInterno); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { Terminar(QMessageBox::Cancel); });
    for (auto *b : { BtnAceptar, BtnMercadoInterno, BtnCancelar }) {
        // With autoDefault on, Enter in the search box would also press one of these buttons
        // instead of just filtering.
        b->setAutoDefault(false);
        pie->addWidget(b);
    }
    raiz->addLayout(pie);
    LblEstado = new QLabel(this);
    raiz->addWidget(LblEstado);
    setWindowTitle(QStringLiteral("Despachos disponibles"));
    resize(720, 380);
}

// The article and the search text go to both SQLDespachos and VincularDespachos and must be the
// same in the two calls, so that the parameters bound match the SQL built. The first row is
// selected afterwards, which gives IdActual a row whenever something is listed.
int TFrmDespachosMuestra::FiltrarDespachos()
{
    const QString busqueda = EdDespacho->text();
    auto q = ConsultaDtMod(SQLDespachos(IdArticulo, SoloActivos, busqueda));
    VincularDespachos(*q, IdArticulo, busqueda);
    q->open();
    Grilla->setRowCount(0);
    // The order matches the grid headers. Two positions have a fixed meaning: 0 is the id that
    // IdActual and Posicionar read, and 3 is the date, which is formatted apart.
    const QStringList columnas { QStringLiteral("Id_Despacho"), QStringLiteral("Despacho"),
        QStringLiteral("Origen"), QStringLiteral("FOficializacion"),
        QStringLiteral("NombreEmpresa"), QStringLiteral("Aduana"), QStringLiteral("StockDespacho"),
        QStringLiteral("Activo") };
    for (q->first(); !q->eof(); q->next()) {
        const int fila = Grilla->rowCount();
        Grilla->insertRow(fila);
        for (int c = 0; c < columnas.size(); ++c) {
            const auto &campo = q->fieldByName(columnas[c]);
            QString t = campo.asString().trimmed();
            if (c == 3)
                t = campo.asDate().toString(QStringLiteral("dd/MM/yy"));
            Grilla->setItem(fila, c, new QTableWidgetItem(t));
        }
    }
    if (Grilla->rowCount() > 0)
        Grilla->selectRow(0);
    LblEstado->setText(QStringLiteral("Despachos mostrados : %1").arg(Grilla->rowCount()));
    return Grilla->rowCount();
}

qint64 TFrmDespachosMuestra::IdActual() const
{
    const int fila = Grilla->currentRow();
    return fila < 0 ? 0 : Grilla->item(fila, 0)->text().toLongLong();
}

// An id that is not listed leaves the selection on the first row, where FiltrarDespachos put it.
void TFrmDespachosMuestra::Posicionar(qint64 idDespacho)
{
    for (int f = 0; f < Grilla->rowCount(); ++f)
        if (Grilla->item(f, 0)->text().toLongLong() == idDespacho)
            Grilla->selectRow(f);
}

// Accepting without a row is ignored and the form stays open, as when a search found nothing. The
// dialog closes as accepted or rejected, so the domestic market answer counts as rejected there
// and is told apart by Resultado.
void TFrmDespachosMuestra::Terminar(int resultado)
{
    if (resultado == QMessageBox::Ok && IdActual() == 0)
        return;
    Resultado = resultado;
    done(resultado == QMessageBox::Ok ? QDialog::Accepted : QDialog::Rejected);
}

void TFrmDespachosMuestra::keyPressEvent(QKeyEvent *ev)
{
    if (!AtenderTecla(ev,
            { { Qt::Key_F2, [this] { Terminar(QMessageBox::Ok); } },
                { Qt::Key_F7, [this] { Terminar(kMercadoInterno); } },
                { Qt::Key_Escape, [this] { Terminar(QMessageBox::Cancel); } } }))
        QDialog::keyPressEvent(ev);
}

// The article filter applies when porArticulo is true and idArticulo is not 0; otherwise the
// form's IdArticulo stays 0.
int SeleccionarDespacho(
    const QString &titulo, bool porArticulo, qint64 idArticulo, qint64 &idDespacho)
{
    TFrmDespachosMuestra f;
    if (!titulo.isEmpty())
        f.setWindowTitle(titulo);
    if (porArticulo && idArticulo != 0)
        f.IdArticulo = idArticulo;
    f.ChkSoloActivos->setChecked(f.SoloActivos);
    if (f.FiltrarDespachos() == 0) {
        MsjInformacion(f.SoloActivos || f.IdArticulo != 0
                ? QStringLiteral("No se encuentran Despachos Activos.")
                : QStringLiteral("No se encuentran Despachos disponibles."));
        return 0;
    }
    f.Posicionar(idDespacho);
    f.exec();
    // The grid still exists after exec, since f is a local object, so the chosen id can be read
    // here.
    idDespacho = f.Resultado == QMessageBox::Ok ? f.IdActual() : 0;
    return f.Resultado == QMessageBox::Ok                      ? 1
        : f.Resultado == TFrmDespachosMuestra::kMercadoInterno ? 12
                                                               : 2;
}
