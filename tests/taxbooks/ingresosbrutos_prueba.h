#pragma once
// A company database for the gross-income files: entity 5 (CUIT 20-11111111-2) with points of
// sale 3 and 4, companies and vouchers written straight into Empresas and Facturas, and their
// other-tax rows into ComprobantesFacturasOtrosTributos.

#include "tests/taxbooks/libroiva_prueba.h"

#include <QString>
#include <QTemporaryDir>

namespace ingresosbrutos {

struct TComp
{
    int Id;
    int Tipo;
    const char *PtoVta;
    const char *Nro;
    const char *Fecha;
    const char *Total;
    const char *Cuit = "20-11111111-2";
    int Empresa = 1;
    int Estado = 20;
    int Entidad = 5;
    int IdPtoVta = 3;
    const char *IVA = "0";
    const char *OtrosTributos = "0";
};

struct TTrib
{
    int Comp;
    int Cert; // 0: the voucher itself
    int TipoCert;
    int Provincia;
    const char *Fecha;
    const char *Base;
    const char *Importe;
    int Anticipo = 1; // 1 perception, 2 withholding
    int Grupo = 2;
    const char *Porc = "3";
    int Estado = 20;
    int Entidad = 5;
    int IdPtoVta = 3;
    int Empresa = 1;
};

class IngresosBrutosTest : public libroiva::LibroIVATest
{
protected:
    void sembrarLibro() override
    {
        exec(
            "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, TipoDocumento, CUIT, "
            "CodCondIVA, TIngBrutos, NroIngBrutos) VALUES "
            "(1, 5, 'C1', 'Cliente Uno', 80, '20-11111111-2', 2, 1, '901-123456-7'), "
            "(2, 5, 'P2', 'Pérez Peñaloza Ñandú Construcciones Sociedad', 86, '30500000005', 4, 2, "
            "'9012345678901'), (3, 5, 'C3', 'Otro', 99, '20333333334', 7, 3, '')");
        sembrarIB();
    }
    virtual void sembrarIB() { }

    void comp(const TComp &c)
    {
        exec(QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
            "TipoComprobante, NroPtoVta, NroComprobante, Fecha, FechaLibroIVA, Id_Empresa, "
            "CodigoEmpresa, NombreEmpresa, NroCUIT, Total, SubTotal, IVA, TotalOtrosTributos, "
            "Estado) SELECT %1, %2, 1, %3, %4, '%5', '%6', '%7', '%7', %8, E.Codigo, "
            "LEFT(E.Nombre, 40), "
            "'%9', %10, %10, %11, %12, %13 FROM Empresas AS E WHERE E.Id_Empresa = %8")
                 .arg(c.Id)
                 .arg(c.Entidad)
                 .arg(c.IdPtoVta)
                 .arg(c.Tipo)
                 .arg(QLatin1String(c.PtoVta), QLatin1String(c.Nro), QLatin1String(c.Fecha))
                 .arg(c.Empresa)
                 .arg(QLatin1String(c.Cuit), QLatin1String(c.Total), QLatin1String(c.IVA),
                     QLatin1String(c.OtrosTributos))
                 .arg(c.Estado));
    }
    void trib(const TTrib &t)
    {
        exec(QStringLiteral(
            "INSERT INTO ComprobantesFacturasOtrosTributos (Id_Entidad, Id_PtoVta, Id_Empresa, "
            "Id_Comprobante, Id_CompCertificado, TipoCompCertificado, Fecha, Id_Tributo, "
            "Id_TipoAnticipoTributo, Id_GrupoAFIP, Id_Provincia, Porc, BaseImp, Importe, Estado) "
            "VALUES (%1, %2, %3, %4, %5, %6, '%7', 2, %8, %9, %10, %11, %12, %13, %14)")
                 .arg(t.Entidad)
                 .arg(t.IdPtoVta)
                 .arg(t.Empresa)
                 .arg(t.Comp)
                 .arg(t.Cert ? t.Cert : t.Comp)
                 .arg(t.TipoCert)
                 .arg(QLatin1String(t.Fecha))
                 .arg(t.Anticipo)
                 .arg(t.Grupo)
                 .arg(t.Provincia)
                 .arg(QLatin1String(t.Porc), QLatin1String(t.Base), QLatin1String(t.Importe))
                 .arg(t.Estado));
    }

    QTemporaryDir dir;
    QString ruta(const char *nombre) const { return dir.filePath(QLatin1String(nombre)); }
};

} // namespace ingresosbrutos
