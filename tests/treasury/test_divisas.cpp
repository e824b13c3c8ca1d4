// Currencies: values, names, the branch's letters, the conversions and the picker.

#include "foundation/dtmodfiltro.h"
#include "tests/support/sesiondtmod.h"
#include "treasury/divisas.h"
#include "treasury/frmdivisasabm.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TImporte imp(const char *t)
{
    return TImporte::DesdeTexto(QString::fromLatin1(t));
}

class DivisasTest : public testsupport::DtModSessionTest
{
protected:
    void sembrar() override
    {
        exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, CodCondIVA) VALUES "
             "(5, '20111111112', 'Cinco SA', 2)");
        exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, Moneda, MonedaEq) VALUES "
             "(1, 5, 'Central', 'P', 'D'), (2, 5, 'Sin monedas', '', '')");
        exec("DELETE FROM Divisas");
        exec("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor, Estado) VALUES "
             "('P', 'PESOS', '$', 1, 20), ('D', 'DOLARES', 'U$S', 1000, 20), "
             "('E', 'EUROS', 'EUR', 1100.5, 20), ('Z', 'CERO', 'Z', 0, 20), "
             "('X', 'BORRADA', 'X', 7, 22)");
    }
    void SetUp() override
    {
        DtModSessionTest::SetUp();
        if (!HasFatalFailure()) {
            ASSERT_TRUE(PosicionarSucursal(1));
        }
    }
};

TEST_F(DivisasTest, ValoresNombresYLetrasDeLaSucursal)
{
    EXPECT_EQ(GetValorDivisa(QLatin1Char('D')), imp("1000"));
    EXPECT_EQ(GetValorDivisa(QChar()), imp("1")) << "sin letra: pesos";
    EXPECT_EQ(GetValorDivisa(QLatin1Char('Q')), TImporte());
    EXPECT_EQ(GetValorDivisa(QLatin1Char('X')), imp("7")) << "una borrada sigue valiendo";
    EXPECT_EQ(GetNombreAbrDivisa(QLatin1Char('D')), QStringLiteral("U$S"));
    EXPECT_EQ(GetNombreDivisa(QLatin1Char('E')), QStringLiteral("EUROS"));
    EXPECT_TRUE(GetNombreAbrDivisa(QLatin1Char('Q')).isEmpty());
    EXPECT_EQ(GetCodigoAFIPDivisa(QChar()), QStringLiteral("PES"));
    EXPECT_EQ(GetCodigoAFIPDivisa(QLatin1Char('E')), QStringLiteral("060"));
    EXPECT_TRUE(GetCodigoAFIPDivisa(QLatin1Char('Z')).isEmpty());

    EXPECT_EQ(GetMonedaSucursal(), QLatin1Char('P'));
    EXPECT_EQ(GetMonedaEqSucursal(), QLatin1Char('D'));
    EXPECT_EQ(GetNombreAbrMonedaSucursal(), QStringLiteral("$"));
    ASSERT_TRUE(PosicionarSucursal(2));
    EXPECT_EQ(GetMonedaSucursal(), QLatin1Char('P')) << "sin moneda: la local";
    EXPECT_TRUE(GetMonedaEqSucursal().isNull()) << "sin equivalente";
}

TEST_F(DivisasTest, Conversiones)
{
    const QChar P = QLatin1Char('P'), D = QLatin1Char('D'), E = QLatin1Char('E'),
                Z = QLatin1Char('Z');
    EXPECT_EQ(ConvertirImporteDivisa(D, P, imp("10")), imp("10000"));
    EXPECT_EQ(ConvertirImporteDivisa(P, D, imp("2500")), imp("2.5"));
    EXPECT_EQ(ConvertirImporteDivisa(E, D, imp("100")), imp("110.05"));
    EXPECT_EQ(ConvertirImporteDivisa(QLatin1Char('Q'), QLatin1Char('Q'), imp("3.3")), imp("3.3"));
    EXPECT_EQ(ConvertirImporteDivisa(D, Z, imp("10")), TImporte());
    EXPECT_EQ(ConvertirImporteXCotizaciones(imp("10"), imp("950"), imp("950")), imp("10"));
    EXPECT_EQ(ConvertirImporteXCotizaciones(imp("10"), imp("950"), imp("1000")), imp("9.5"));
    EXPECT_EQ(ConvertirImporteXCotizaciones(imp("10"), imp("950"), TImporte()), TImporte());
    EXPECT_EQ(ConvertirImporteADivisa(D, imp("2.5"), TImporte()), imp("2.5"));
    EXPECT_EQ(ConvertirImporteADivisa(P, imp("2.5"), imp("950")), imp("2375"));
    EXPECT_EQ(ConvertirImporteADivisa(Z, imp("2.5"), imp("950")), TImporte());
    // Exact to the last digit where a real would drift.
    EXPECT_EQ(ConvertirImporteDivisa(P, E, imp("1100.5")), imp("1"));
}

TEST_F(DivisasTest, SelectorDevuelveLaFilaActual)
{
    QChar d = QLatin1Char('D');
    QTimer::singleShot(0, [] {
        auto *f = qobject_cast<TFrmDivisasABM *>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        EXPECT_EQ(f->DivisaActual(), QLatin1Char('D'));
        EXPECT_EQ(f->MyQDivisas->recordCount(), 4) << "sin la borrada";
        f->MyQDivisas->last();
        f->Aceptar();
    });
    EXPECT_EQ(MostrarDivisas(d), QMessageBox::Ok);
    EXPECT_EQ(d, QLatin1Char('Z'));
}

} // namespace
