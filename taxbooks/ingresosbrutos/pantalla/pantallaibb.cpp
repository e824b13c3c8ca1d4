/*
 * Builds the frame that the one-period screens share and turns database errors into messages. The
 * base constructor creates the query, the grid and the period boxes; a derived constructor then
 * adds its own controls, fills a filter row with AgregarPeriodo and calls Disponer once to lay
 * everything out. LeerPeriodo checks the boxes before a query, and Abrir runs that query.
 */
#include "taxbooks/ingresosbrutos/pantalla/pantallaibb.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/frmdlgperiodo.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "printing/reportegrilla.h"
#include "taxbooks/ingresosbrutos/pantalla/selectorptosvta.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void PrepararBotonesIBB(TFrmDlgBase *f)
{
    f->BtnAceptar->hide();
    f->BtnCancelar->setText(QStringLiteral("&Salir"));
    f->BtnCancelar->setObjectName(QStringLiteral("BtnSalir"));
}

// The months must be in the list before the index is set. Indexes start at 0, so March, month 3,
// selects entry 2.
TCajasPeriodo CrearCajasPeriodo(QWidget *padre, const QDate &inicial)
{
    TCajasPeriodo c;
    c.Mes = new QComboBox(padre);
    c.Mes->setObjectName(QStringLiteral("CmbxMes"));
    LlenarListaMeses(c.Mes);
    c.Anio = CrearCajaAnios(padre, QStringLiteral("CmbxAno"));
    c.Mes->setCurrentIndex(inicial.month() - 1);
    c.Anio->setCurrentText(QString::number(inicial.year()));
    return c;
}

// Both outputs are overwritten even when the answer is false. With no month selected the index is
// -1, mes becomes 0 and the check refuses it.
bool LeerPeriodo(const TCajasPeriodo &cajas, int &anio, int &mes)
{
    bool ok = false;
    anio = cajas.Anio->currentText().trimmed().toInt(&ok);
    mes = cajas.Mes->currentIndex() + 1;
    if (!ok || anio < 1900 || anio > 9999 || mes < 1) {
        MsjError(QStringLiteral("El período \"%1 %2\" no es válido.")
                     .arg(cajas.Mes->currentText(), cajas.Anio->currentText()));
        return false;
    }
    return true;
}

TSelectorPtosVta *AgregarFilaPtosVta(QWidget *padre, QVBoxLayout *raiz)
{
    auto *ptosVta = new TSelectorPtosVta(padre);
    auto *fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Puntos de Ventas :"), padre));
    fila->addWidget(ptosVta, 1);
    raiz->addLayout(fila);
    return ptosVta;
}

void MostrarReporteIBB(const TDescripcionGrilla &d)
{
    try {
        MostrarReporteGrilla(d);
    } catch (const platform::DatabaseError &e) {
        MsjError(QString::fromUtf8(e.what()));
    }
}

TFrmPeriodoIBB::TFrmPeriodoIBB(
    QWidget *owner, const QString &caption, const char *consulta, const QDate &mesInicial)
    : TFrmDlgBase(owner, caption, false)
    , Consulta(CrearConsultaDtMod(this, consulta))
{
    PrepararBotonesIBB(this);
    DBGrid = CrearGrillaDatos(this, "DBGrid");
    const TCajasPeriodo cajas = CrearCajasPeriodo(this, mesInicial);
    CmbxMes = cajas.Mes;
    CmbxAno = cajas.Anio;
}

void TFrmPeriodoIBB::AgregarPeriodo(QHBoxLayout *filtros)
{
    filtros->addWidget(new QLabel(QStringLiteral("Periodo :"), this));
    filtros->addWidget(CmbxMes);
    filtros->addWidget(CmbxAno);
}

// Installs the dialog's layout, so it is called once, after the controls exist; PtosVta has no
// value before it.
void TFrmPeriodoIBB::Disponer(
    QHBoxLayout *filtros, bool ptosVta, QLabel *pie, const QList<QPushButton *> &botones)
{
    filtros->addStretch(1);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(filtros);
    if (ptosVta)
        PtosVta = AgregarFilaPtosVta(this, raiz);
    raiz->addWidget(DBGrid, 1);
    raiz->addWidget(pie);
    // Inserting at position 0 from the last to the first keeps the given order: for A, B, C it
    // inserts C, then B, then A, all before the buttons already there.
    for (qsizetype i = botones.size(); i-- > 0;)
        FilaBotones()->insertWidget(0, botones[i]);
    raiz->addLayout(FilaBotones());
    resize(1100, 600);
}

// Only DatabaseError becomes a message and false; another exception passes through to the caller.
bool TFrmPeriodoIBB::Abrir(const std::function<void()> &abrir)
{
    try {
        abrir();
        return true;
    } catch (const platform::DatabaseError &e) {
        MsjError(QString::fromUtf8(e.what()));
        return false;
    }
}

TDescripcionGrilla DescripcionReporteIBB(const QString &titulo, const QString &conteo)
{
    TDescripcionGrilla d;
    d.Titulo = titulo;
    d.TituloEtiqueta = titulo;
    d.NombreArchivo = titulo;
    d.TituloConteoFinal = conteo;
    return d;
}
