/*
 * Base dialog for a list of records: it builds the grid, the buttons and the status bar around a
 * query that the derived form opens before it calls MostrarFilas. Buttons and double click lead to
 * the derived form's Nuevo, Editar and Eliminar, and a scroll of the query refreshes the count and
 * the edit button.
 */
#include "operations/frmlistaoperacion.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/clicsbotones.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TFrmListaOperacion::TFrmListaOperacion(QWidget *padre, const char *nombreConsulta,
    const QString &textoNuevo, const QString &textoSalir, bool salirAcepta, const QString &campoId,
    const QString &rotuloCantidad)
    : QDialog(padre)
    , Consulta(CrearConsultaDtMod(this, nombreConsulta))
    , m_campoId(campoId)
    , m_rotuloCantidad(rotuloCantidad)
{
    DBGrid = CrearGrillaDatos(this, "DBGrid");
    BtnNuevo = new QPushButton(textoNuevo, this);
    BtnEdita = new QPushButton(QStringLiteral("&Edita"), this);
    BtnElimina = new QPushButton(QStringLiteral("&Elimina"), this);
    BtnSalir = new QPushButton(textoSalir, this);
    Estado = new QStatusBar(this);
    auto *botones = new QHBoxLayout;
    for (QPushButton *b : { BtnNuevo, BtnEdita, BtnElimina })
        botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(BtnSalir);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(DBGrid, 1);
    raiz->addLayout(botones);
    raiz->addWidget(Estado);
    // The pure virtual methods are called from lambdas, which run on a click, when the derived
    // form is already built; a direct call in this constructor would not reach it.
    ConectarClics(this,
        { { BtnNuevo, [this] { Nuevo(); } }, { BtnEdita, [this] { Editar(); } },
            { BtnElimina, [this] { Eliminar(); } },
            { BtnSalir, [this, salirAcepta] { salirAcepta ? accept() : reject(); } } });
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { Editar(); });
    connect(Consulta, &platform::Dataset::afterScroll, this, &TFrmListaOperacion::filaMovida);
}

void TFrmListaOperacion::MostrarFilas(
    const QList<QPair<QString, QString>> &columnas, const QString &estirar, qint64 id)
{
    MostrarColumnas(DBGrid, Consulta, columnas, estirar);
    // An id of 0 skips the search; an id no longer listed falls back to the first row.
    if (id == 0 || !Consulta->locate(m_campoId, id))
        Consulta->first();
    // Called directly, so the count and the button do not depend on a scroll signal.
    filaMovida();
}

qint64 TFrmListaOperacion::IdFila() const
{
    return IdFilaActual(Consulta, m_campoId);
}

void TFrmListaOperacion::filaMovida()
{
    const int filas = Consulta->isActive() ? Consulta->recordCount() : 0;
    BtnEdita->setEnabled(filas > 0);
    Estado->showMessage(m_rotuloCantidad + QString::number(filas));
}

void TFrmListaOperacion::keyPressEvent(QKeyEvent *ev)
{
    // Keys other than F2 go on to QDialog, which closes on Escape.
    if (!AtenderTecla(ev, { { Qt::Key_F2, [this] { accept(); } } }))
        QDialog::keyPressEvent(ev);
}
