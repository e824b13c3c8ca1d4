/*
 * Turns a supplier's code for an article into the article itself through a modal dialog. Leaving
 * the code box with text in it, or pressing the search button, runs Buscar, which fills the grid
 * with the matches and selects the first. FilaActual then loads the article of the current row by
 * its id into A and enables the accept button if the load gave a nonzero id.
 * BuscarArticuloXCodProveedor copies A to the caller after acceptance.
 */
#include "articles/pantalla/frmarticuloscodigoproveedor.h"

#include "articles/mantenimientoarticulo.h"
#include "articles/pantalla/formsarticulos.h"
#include "foundation/controlesform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

TFrmArticulosCodigoProveedor::TFrmArticulosCodigoProveedor(qint64 idProveedor, QWidget *owner)
    : QDialog(owner)
    , IdProveedor(idProveedor)
{
    setObjectName(QStringLiteral("FrmArticulosCodigoProveedor"));
    setWindowTitle(QStringLiteral("Ingrese Código de Empresa"));
    auto *raiz = new QGridLayout(this);
    EdCodigoProv = new QLineEdit(this);
    ChkSimilares = new QCheckBox(QStringLiteral("Buscar Similares"), this);
    BtnBuscarSimilares = CrearBoton(this, "BtnBuscarSimilares", QStringLiteral("Buscar Similares"));
    raiz->addWidget(new QLabel(QStringLiteral("   Código Atrículo Proveedor:"), this), 0, 0);
    raiz->addWidget(EdCodigoProv, 0, 1);
    raiz->addWidget(ChkSimilares, 0, 2);
    raiz->addWidget(BtnBuscarSimilares, 0, 3);
    Grilla = CrearGrillaLectura({ QStringLiteral("Proveedor"), QStringLiteral("Código Prov"),
                                    QStringLiteral("Descripción"), QStringLiteral("Código") },
        this);
    raiz->addWidget(Grilla, 1, 0, 1, 4);
    LblArticulo = new QLabel(this);
    raiz->addWidget(new QLabel(QStringLiteral("Código Atrículo Sistema:"), this), 2, 0);
    raiz->addWidget(LblArticulo, 2, 1, 1, 3);
    raiz->addLayout(CrearFilaBotones(this,
                        { { BtnAceptar, "BtnAceptar", QStringLiteral("&Aceptar [F2]") },
                            { BtnCancelar, "BtnCancelar", QStringLiteral("&Cancelar") } },
                        true),
        3, 0, 1, 4);
    LblEstado = new QLabel(this);
    raiz->addWidget(LblEstado, 4, 0, 1, 4);
    connect(EdCodigoProv, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also fires when the box merely loses focus, so blank text is skipped
        // here; otherwise passing through the empty box would report a code not found.
        if (!EdCodigoProv->text().trimmed().isEmpty())
            Buscar();
    });
    connect(BtnBuscarSimilares, &QPushButton::clicked, this, &TFrmArticulosCodigoProveedor::Buscar);
    connect(Grilla, &QTableWidget::itemSelectionChanged, this,
        &TFrmArticulosCodigoProveedor::FilaActual);
    connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Nothing is loaded in A yet; FilaActual enables the button later.
    BtnAceptar->setEnabled(false);
    resize(640, 320);
}

void TFrmArticulosCodigoProveedor::Buscar()
{
    const QString texto = EdCodigoProv->text().trimmed();
    const auto hallados = BuscarCodigosProveedor(texto, ChkSimilares->isChecked(), IdProveedor);
    Grilla->setRowCount(0);
    for (const auto &h : hallados) {
        const int f = Grilla->rowCount();
        Grilla->insertRow(f);
        const QString celdas[]
            = { h.Proveedor, h.CodigoProv.trimmed(), h.Descripcion, h.CodigoPropio };
        for (int c = 0; c < 4; ++c)
            Grilla->setItem(f, c, new QTableWidgetItem(celdas[c]));
        // The article id travels in the first cell's user data, where FilaActual reads it back.
        Grilla->item(f, 0)->setData(Qt::UserRole, h.IdArticulo);
    }
    LblEstado->clear();
    if (hallados.isEmpty()) {
        LblEstado->setText(QStringLiteral("No se encuentra Códígo de proveedor \"%1\"").arg(texto));
        // A is emptied together with the label so that the article of an earlier search cannot be
        // accepted after a failed one.
        LimpiarRegistroArticulo(A);
        LblArticulo->clear();
        BtnAceptar->setEnabled(false);
        return;
    }
    Grilla->selectRow(0);
    // Called directly so that A is loaded and the button's state is settled before the next line,
    // since Qt gives no focus to a disabled button.
    FilaActual();
    BtnAceptar->setFocus();
}

void TFrmArticulosCodigoProveedor::FilaActual()
{
    const int f = Grilla->currentRow();
    // The current row is -1 while the grid is empty, for example when Buscar clears it and the
    // selection signal arrives.
    if (f < 0)
        return;
    CargarArticulo(ArtOrdXId, Grilla->item(f, 0)->data(Qt::UserRole).toLongLong(), A);
    LblArticulo->setText(QStringLiteral("%1 - %2").arg(A.Codigo.trimmed(), A.Descripcion));
    // The id in the record, rather than the result of the load, decides whether the row can be
    // accepted.
    BtnAceptar->setEnabled(A.IdArticulo != 0);
}

void TFrmArticulosCodigoProveedor::keyPressEvent(QKeyEvent *ev)
{
    if (!TeclaF2Acepta(ev, BtnAceptar))
        QDialog::keyPressEvent(ev);
}

TModalResult BuscarArticuloXCodProveedor(
    const QString &titulo, qint64 idProveedor, TRArticulo &articulo)
{
    TFrmArticulosCodigoProveedor f(idProveedor);
    if (!titulo.isEmpty())
        f.setWindowTitle(titulo);
    // The caller's record is not touched on this path.
    if (f.exec() != QDialog::Accepted)
        return QMessageBox::Cancel;
    articulo = f.A;
    return QMessageBox::Ok;
}
