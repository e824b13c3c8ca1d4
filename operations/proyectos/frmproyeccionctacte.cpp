/*
 * Shows projected current-account rows in a read-only grid with their total and asks the user to
 * accept or cancel them. The constructor does the whole fill once, in one pass that writes the
 * cells and adds up the total. MostrarProyeccionCtaCte runs the dialog modally and turns its
 * result into a bool. Nothing is written here; storing the rows is left to the caller.
 */
#include "operations/proyectos/frmproyeccionctacte.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmdlgbase.h"
#include "foundation/kznumeros.h"
#include "vouchers/tiposcomprobantes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmProyeccionCtaCte::TFrmProyeccionCtaCte(
    const QString &titulo, const std::vector<TFilaProyeccion> &filas, QWidget *padre)
    : QDialog(padre)
    , Grilla(CrearGrillaLectura(
          { QStringLiteral("Comprobante"), QStringLiteral("Fecha"), QStringLiteral("Estado"),
              QStringLiteral("Concepto"), QStringLiteral("Importe") },
          this))
    , LblTotal(new QLabel(this))
    , BtnAceptar(new QPushButton(QStringLiteral("&Aceptar"), this))
    , BtnCancelar(new QPushButton(QStringLiteral("&Cancelar"), this))
{
    setObjectName(QStringLiteral("FrmProyeccionCtaCte"));
    setWindowTitle(titulo);
    Grilla->setObjectName(QStringLiteral("GrillaProyeccion"));
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    const QString mascara = GetMascaraImporte();
    TImporte total;
    Grilla->setRowCount(int(filas.size()));
    for (int i = 0; i < int(filas.size()); ++i) {
        const TFilaProyeccion &f = filas[size_t(i)];
        // The order of these five texts must match the five column titles given to the
        // constructor, since the loop below places each text by its position.
        const QStringList celdas { GetNombreAbrevComprobante(f.Tipo),
            FechaAQDate(f.Fecha).toString(QStringLiteral("dd/MM/yyyy")), f.Estado, f.Concepto,
            FormatearNumero(mascara, f.Importe) };
        for (int c = 0; c < celdas.size(); ++c)
            Grilla->setItem(i, c, new QTableWidgetItem(celdas[c]));
        total += f.Importe;
    }
    // Column 3 is Concepto, the free text, so it takes the spare width.
    Grilla->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    LblTotal->setText(QStringLiteral("Total : ") + FormatearNumero(mascara, total));
    auto *botones = new QHBoxLayout;
    botones->addWidget(LblTotal, 1);
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(Grilla, 1);
    raiz->addLayout(botones);
    connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 450);
}

bool MostrarProyeccionCtaCte(const QString &titulo, const std::vector<TFilaProyeccion> &filas)
{
    // The dialog lives on the stack, so it is gone once the answer is known. Closing the window
    // counts as cancel, because only accept() gives Accepted.
    TFrmProyeccionCtaCte f(titulo, filas, PropietarioDialogo());
    return f.exec() == QDialog::Accepted;
}
