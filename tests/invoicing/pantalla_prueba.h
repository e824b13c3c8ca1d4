#pragma once
// The invoicing screen shown on a company database with customers, a supplier, a point of sale
// and four articles; helpers that type into the line grid as a user does and read the draft back.

#include "articles/dtmodarticulos.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "invoicing/pantalla/grillarenglones.h"
#include "invoicing/tipocomprobantefacturador.h"
#include "tests/invoicing/facturacion_prueba.h"
#include "tests/invoicing/teclado_prueba.h"
#include "vouchers/altacomprobantes.h"

#include <QApplication>
#include <QTest>

namespace pruebas {

// A voucher started with its type only (the start's own tests cover the rest), and the open
// window drawn and its grid prepared as the grid's entry does after the full start. Started
// before the grid takes the focus, the window starts nothing.
inline void iniciarComprobante(TEdicionComprobante &ed)
{
    AsignarTipoComprobante(ed, false);
    ed.InicializoComp = true;
    emit ed.PanelEmpresaHabilitado(false);
    emit ed.PreparaBotonesPedido(true);
    FrmFacturador->PrepararGrillaIniciada();
}

class PantallaFacturadorTest : public FacturacionArticulosTest
{
protected:
    void sembrar() override
    {
        FacturacionTest::sembrar();
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CodCondIVA, TipoDocumento, CUIT, Recargo, TipoPrecio, Id_Pais, CodigoProvincia, "
             "CuentaCC, Divisa, Estado) VALUES "
             "(40, 5, 1, 'C40', 'Cuarenta SA', 'C', 2, 80, '20111111112', 10, 2, 200, 3, 1, 'P', "
             "20), "
             "(42, 5, 1, 'C42', 'Bloqueada SRL', 'C', 2, 80, '20111111112', 0, 2, 200, 3, 0, 'P', "
             "45), "
             "(43, 5, 1, 'P43', 'Proveedor SA', 'P', 2, 80, '20111111112', 0, 2, 200, 3, 0, 'P', "
             "20)");
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, "
             "Id_PtoVtaClase) VALUES (1, 5, '0001', 'Manual', 1)");
        exec("DELETE FROM Divisas WHERE Codigo IN ('P', 'D')");
        exec("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor) VALUES ('P', 'PESOS', '$', "
             "1)");
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, CodigoExtenso, Descripcion, "
             "PrecioVenta1, CostoUltimaCompra, Divisa, Id_TasaIVA, PorcentajeAlicuotaIVA, "
             "GravadoIVA, "
             "EsPVenta, Estado) VALUES "
             "(1, 5, 'A1', '', 'Tornillo', 100, 60, 'P', 5, 21, 100, 1, 20), "
             "(2, 5, 'A2', '7790001', 'Tuerca', 40, 10, 'P', 5, 21, 100, 1, 20), "
             "(3, 5, 'A3', '', 'Discontinuado', 80, 0, 'P', 5, 21, 100, 1, 21), "
             "(4, 5, 'A4', '', 'Sólo compra', 80, 0, 'P', 5, 21, 100, 0, 20)");
    }

    // The screen shown and active, as the user works on it.
    TFrmFacturador &mostrar(TFacturador modo)
    {
        TFrmFacturador &frm = abrir(modo);
        // A user without the importer's switch: no customs dispatch is asked per line.
        frm.Edicion().ActImportador->setVisible(false);
        frm.show();
        frm.activateWindow();
        QApplication::setActiveWindow(&frm);
        return frm;
    }

    // Types into the grid's current cell and confirms with Enter.
    static void teclearCelda(TFrmFacturador &frm, const QString &campo, const QString &texto)
    {
        pruebas::TeclearCeldaFacturador(frm, campo, texto);
    }

    // Lines that carry an article.
    qint64 renglones()
    {
        return entero(
            QStringLiteral("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = ")
            + idTmp() + QStringLiteral(" AND Id_Articulo <> 0"));
    }
    void guardarComprobante(quint8 tipo, int estado)
    {
        TRComprobante c;
        c.NroPtoVta = QStringLiteral("0001");
        c.IdEntidad = kEntidad;
        c.IdSucursal = 1;
        c.IdPtoVta = 1;
        c.TipoComprobante = tipo;
        c.IdEmpresa = 40;
        c.Estado = estado;
        MsjGuion guion;
        ASSERT_TRUE(InsertarComprobante(c));
    }
};

} // namespace pruebas
