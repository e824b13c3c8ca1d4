#include "foundation/progresotrabajo.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QDialog *ventanaProgreso()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FrmProgresoTrabajo") && w->isVisible())
            return qobject_cast<QDialog *>(w);
    return nullptr;
}

TEST(ProgresoTrabajo, CadaPasoLlegaALaVentanaAlPreguntarPorLaCancelacionOEnElUltimo)
{
    // Steps closer together than the window's repaint may leave the caption and the bar as they
    // were; a step whose work took longer shows its own by the time the job asks whether the user
    // cancelled, and the last step shows at once.
    TProgresoTrabajo p;
    p.Iniciar(QStringLiteral("Facturando Abono"), 3, true);
    QDialog *v = ventanaProgreso();
    ASSERT_NE(v, nullptr);
    auto *texto = v->findChild<QLabel *>();
    auto *barra = v->findChild<QProgressBar *>();
    auto *cancelar = v->findChild<QPushButton *>(QStringLiteral("BtnCancelar"));
    ASSERT_TRUE(texto && barra && cancelar);

    p.Paso(1, QStringLiteral("Facturando Uno SA..."));
    QThread::msleep(60);
    EXPECT_FALSE(p.Cancelado());
    EXPECT_EQ(texto->text(), QStringLiteral("Facturando Uno SA..."));
    EXPECT_EQ(barra->value(), 1);

    p.Paso(2, QStringLiteral("Facturando Dos SA..."));
    p.Paso(3, QStringLiteral("Facturando Tres SA..."));
    EXPECT_EQ(texto->text(), QStringLiteral("Facturando Tres SA..."));
    EXPECT_EQ(barra->value(), 3);

    cancelar->click();
    EXPECT_TRUE(p.Cancelado());
    p.Terminar();
    EXPECT_EQ(ventanaProgreso(), nullptr);
}

} // namespace
