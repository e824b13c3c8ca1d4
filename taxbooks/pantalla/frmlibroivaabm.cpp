/*
 * Lists the stored VAT-book formats by name and lets the user add, edit or delete one. The grid
 * shows MyQFormatos, and IdActual turns its current row into the id that editing and deleting work
 * on, with 0 meaning no row. After a change the list is read again through Abrir, which also
 * places the cursor and refreshes the buttons. The changes themselves are made by
 * EditarFormatoLibroIVA and BorrarFormatoLibroIVA.
 */
#include "taxbooks/pantalla/frmlibroivaabm.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/clicsbotones.h"
#include "foundation/frmdlgbase.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "taxbooks/formatoslibroiva.h"
#include "taxbooks/pantalla/frmlibroivaeditarformato.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TFrmLibroIVAABM::TFrmLibroIVAABM(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmLibroIVAABM"));
    setWindowTitle(QStringLiteral("ABM Formatos Libro IVA"));
    setModal(true);
    MyQFormatos = CrearConsultaDtMod(this, "MyQFormatos");
    DBGrid = CrearGrillaDatos(this, "DBGrid");
    BtnNueva = new QPushButton(QStringLiteral("&Nueva"), this);
    BtnEdita = new QPushButton(QStringLiteral("&Edita"), this);
    BtnBorrar = new QPushButton(QStringLiteral("&Borrar"), this);
    BtnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    auto *botones = new QHBoxLayout;
    for (QPushButton *b : { BtnNueva, BtnEdita, BtnBorrar })
        botones->addWidget(b);
    botones->addStretch(1);
    botones->addWidget(BtnSalir);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(DBGrid, 1);
    raiz->addLayout(botones);
    ConectarClics(this,
        { { BtnNueva, [this] { Nueva(); } }, { BtnEdita, [this] { Edita(); } },
            { BtnBorrar, [this] { Borrar(); } }, { BtnSalir, &QDialog::reject } });
    resize(420, 360);
}

void TFrmLibroIVAABM::Abrir(qint64 id)
{
    MyQFormatos->close();
    MyQFormatos->setSql({ QStringLiteral("SELECT Id_LibroIVAFormato, NombreFormato, FechaAlta"),
        QStringLiteral("FROM LibroIvaFormatos ORDER BY NombreFormato") });
    MyQFormatos->open();
    MostrarColumnas(DBGrid, MyQFormatos,
        { { QStringLiteral("NombreFormato"), QStringLiteral("Formato") } },
        QStringLiteral("NombreFormato"));
    // The id is looked up in the rows just read, so id 0 or a format that is gone leaves the
    // cursor on the first row.
    if (id == 0 || !MyQFormatos->locate(QStringLiteral("Id_LibroIVAFormato"), id))
        MyQFormatos->first();
    // Comes last because the buttons depend on the row where the cursor ended.
    HabilitarBotones();
}

qint64 TFrmLibroIVAABM::IdActual() const
{
    // Testing isActive first lets this be called before Abrir has opened the query.
    if (!MyQFormatos->isActive() || MyQFormatos->isEmpty())
        return 0;
    return EnteroCampo(*MyQFormatos, "Id_LibroIVAFormato");
}

void TFrmLibroIVAABM::HabilitarBotones()
{
    const bool hay = IdActual() != 0;
    BtnEdita->setEnabled(hay);
    BtnBorrar->setEnabled(hay);
}

void TFrmLibroIVAABM::Nueva()
{
    // IdActual is read before the list is reloaded, so the cursor returns to the row selected
    // before, while the new format appears at its place by name.
    if (EditarFormatoLibroIVA(1, 0) == QMessageBox::Ok)
        Abrir(IdActual());
}

void TFrmLibroIVAABM::Edita()
{
    const qint64 id = IdActual();
    if (id == 0)
        return;
    // Read again whatever the answer: a format deleted elsewhere leaves the list.
    EditarFormatoLibroIVA(0, id);
    Abrir(id);
}

void TFrmLibroIVAABM::Borrar()
{
    const qint64 id = IdActual();
    if (id == 0)
        return;
    const QString nombre = TextoCampo(*MyQFormatos, "NombreFormato");
    if (!MsjConfirmacion(
            QStringLiteral("Seguro de borrar formato \"") + nombre + QStringLiteral("\"?")))
        return;
    BorrarFormatoLibroIVA(id);
    // Without an id the list starts again at its first row, as the deleted one can no longer be
    // located.
    Abrir();
}

void TFrmLibroIVAABM::keyPressEvent(QKeyEvent *ev)
{
    if (!AtenderTecla(ev, { { Qt::Key_F2, [this] { accept(); } } }))
        QDialog::keyPressEvent(ev);
}

void MostrarFormatosLibroIVA()
{
    TDialogoTemporal<TFrmLibroIVAABM> dlg(PropietarioDialogo());
    dlg->Abrir();
    dlg.Ejecutar();
}
