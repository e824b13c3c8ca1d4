#pragma once
// An invoicing screen on a new sales draft, a logged-in user who is not the supervisor (the
// permissions are rows of UsuariosPermisos) and three articles: A1 keeps stock, M1 has a minimum
// stock of 4, L1 uses lots; S1 keeps no stock and O1 is on offer.

#include "articles/dtmodarticulos.h"
#include "foundation/dtmod.h"
#include "session/usuarios.h"
#include "tests/invoicing/facturacion_prueba.h"
#include "tests/support/sesionprueba.h"

#include <QSqlRecord>
#include <optional>

namespace pruebas {

class ReglasFacturadorTest : public FacturacionTest
{
protected:
    void sembrar() override
    {
        FacturacionTest::sembrar();
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, ManejaStock, "
             "StockMinimo1, UsaLotes, EsOferta, Estado) VALUES "
             "(1, 5, 'A1', 'Tornillo', 1, 0, 0, 0, 20), (2, 5, 'M1', 'Mecha', 1, 4, 0, 0, 20), "
             "(3, 5, 'L1', 'Leche', 1, 0, 1, 0, 20), (4, 5, 'S1', 'Servicio', 0, 0, 0, 0, 20), "
             "(5, 5, 'O1', 'Oferta', 1, 0, 0, 1, 20)");
    }
    void SetUp() override
    {
        FacturacionTest::SetUp();
        if (HasFatalFailure())
            return;
        m_sesion.emplace(false);
    }
    void TearDown() override
    {
        m_sesion.reset();
        FacturacionTest::TearDown();
    }

    void permiso(int id)
    {
        exec(QStringLiteral("INSERT INTO UsuariosPermisos (Id_Usuario, Id_Permiso, Valor, Estado) "
                            "VALUES (7, %1, '', 20)")
                 .arg(id));
    }
    void opcion(const char *columna, bool valor)
    {
        exec(QStringLiteral("UPDATE Sucursales SET %1 = %2 WHERE Id_Sucursal = 1")
                 .arg(QString::fromLatin1(columna))
                 .arg(valor ? 1 : 0));
        ASSERT_TRUE(PosicionarSucursal(1));
    }
    // A screen in the mode on a draft of that type.
    TFrmFacturador &borrador(TFacturador modo, int tipo)
    {
        TFrmFacturador &f = abrir(modo);
        cabecera([tipo](platform::Query &q) {
            q.fieldByName(QStringLiteral("Tipo")).setAsInteger(tipo);
        });
        return f;
    }
    // A line of the article with that quantity and unit price (before VAT), stock flag as the
    // article's; it is the current line afterwards.
    void linea(qint64 articulo, const char *cantidad, const char *precio = "0")
    {
        const QString codigo = valor(
            QStringLiteral("SELECT Codigo FROM Articulos WHERE Id_Articulo = %1").arg(articulo))
                                   .toString();
        const bool stock
            = entero(QStringLiteral("SELECT ManejaStock FROM Articulos WHERE Id_Articulo = %1")
                         .arg(articulo))
            != 0;
        const bool lotes
            = entero(QStringLiteral("SELECT UsaLotes FROM Articulos WHERE Id_Articulo = %1")
                         .arg(articulo))
            != 0;
        renglon([&](platform::Query &d) {
            d.fieldByName(QStringLiteral("Id_Articulo")).setAsInteger(articulo);
            d.fieldByName(QStringLiteral("CodigoArticulo")).setAsString(codigo);
            d.fieldByName(QStringLiteral("Descripcion"))
                .setAsString(QStringLiteral("Art ") + codigo);
            d.fieldByName(QStringLiteral("AfectaStock")).setAsBoolean(stock);
            d.fieldByName(QStringLiteral("UsaLotesSeries")).setAsBoolean(lotes);
            fijar(d, "Cantidad", cantidad);
            fijar(d, "ImportePantallaunitarioSD", precio);
        });
        FrmFacturador->Edicion().MyQCompDetTMP()->last();
    }
    // Codes of the draft's lines in order.
    QStringList codigos()
    {
        QStringList r;
        QSqlQuery q(db());
        EXPECT_TRUE(
            q.exec(QStringLiteral("SELECT CodigoArticulo FROM TMP_ComprobanteDetalle "
                                  "WHERE Id_TmpComp = %1 ORDER BY NroRenglon, Id_TmpCompDet")
                       .arg(idTmp())));
        while (q.next())
            r << q.value(0).toString();
        return r;
    }

private:
    std::optional<SesionPrueba> m_sesion;
};

} // namespace pruebas
