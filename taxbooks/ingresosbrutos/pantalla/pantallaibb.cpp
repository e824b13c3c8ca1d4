#include "taxbooks/ingresosbrutos/pantalla/pantallaibb.h"

#include "foundation/frmdlgperiodo.h"
#include "printing/reportegrilla.h"
#include "taxbooks/ingresosbrutos/pantalla/selectorptosvta.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

void PrepararBotonesIBB(TFrmDlgBase *f)
{
    f->BtnAceptar->hide();
    f->BtnCancelar->setText(QStringLiteral("&Salir"));
    f->BtnCancelar->setObjectName(QStringLiteral("BtnSalir"));
}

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
