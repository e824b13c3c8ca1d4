#pragma once
// The company record that every subsystem passes around by value (customers, suppliers, banks,
// sellers and the other classes are all rows of Empresas, told apart by a class letter), the
// delivery-place and perception/withholding records, the class sets and the lookup keys.
//
// Texts hold at most their field's width (the width the company file keeps); the loaders cut
// longer column values. Amounts and percentages are exact (TImporte); dates are TDateTime day
// numbers (0: no date). The columns and file fields of TREmpresa: companies/columnasempresa.h.

#include "foundation/importe.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzfechas.h"

#include <QChar>
#include <QString>
#include <QtGlobal>

// A set of class letters (one-byte characters).
using SetOfClasesEmpresas = SetOfChar;

// Every class but E (employees) and K (holders): what an empty set stands for where a routine
// says so.
const SetOfClasesEmpresas &ClasesEmpresaDefecto();
// The set of the letters of the text ("CP" -> {C, P}); any one-byte character counts.
SetOfClasesEmpresas ClasesEmpresa(const QString &letras);
// "*" alone, or nothing: every class is admitted.
bool AdmiteTodasLasClases(const SetOfClasesEmpresas &clases);

// Key of a lookup and sort order of the pickers.
enum class TEmpresasOrdenadasX : quint8 {
    EmpOrdXSinOrden = 0,
    EmpOrdXId = 1,
    EmpOrdXCodigo = 2,
    EmpOrdXNombre = 3,
    EmpOrdXNroCuit = 4,
};
using enum TEmpresasOrdenadasX;

// Company states.
constexpr quint8 EstadoEmpresaActiva = 20;
constexpr quint8 EstadoEmpresaBorrada = 22;
constexpr quint8 EstadoEmpresaBloqueada = 45;
constexpr quint8 EstadoEmpresaSupervisada = 47;

struct TREmpresa
{
    qint32 IdEmpresa = 0; // 0: no company
    qint64 IdEntidad = 0;
    quint8 IdSucursal = 0;
    QString Codigo; // 10
    QString Nombre; // 120
    QString Direccion; // 60
    QString Expreso; // 80
    quint8 CodigoProvincia = 0;
    QString Provincia; // 20
    QString Localidad; // 60
    QString Telefono, Telefono2, Telefono3, Telefono4; // 20 each
    QString CodPostal; // 8
    QString Contacto, Contacto2, Contacto3, Contacto4; // 60 each
    TImporte PorcComisionVenta;
    TImporte Recargo;
    quint8 Lista = 0;
    qint32 IdListaEspecial = 0;
    quint8 CodCondIVA = 0;
    quint8 IdCondPago = 0;
    quint8 TipoDocumento = 0;
    QString CUIT; // 20
    qint32 Id_Cobrador = 0;
    QString Cod_Cobrador; // 10
    QString CodigoParaElCliente; // 30
    QChar Clase; // the zero character when none
    qint32 IdCategoria = 0;
    QString Descuento; // 8
    bool CuentaCC = false;
    QChar Divisa; // the zero character when none
    quint8 TipoPrecio = 0;
    qint32 Id_Vendedor = 0;
    QString CodigoVendedor; // 10
    TImporte PorcComisionVendedor;
    TDateTime FechaCreacion = 0;
    TDateTime FechaUltimaOper = 0;
    TDateTime FechaCambioDatos = 0;
    bool TieneMensaje = false;
    TImporte ComisionCobrador;
    qint32 Id_Garante = 0;
    QString Cod_Garante; // 10
    QString Rubro; // 20
    TImporte LimiteCtaCte;
    quint8 TIngBrutos = 0;
    QString NroIngBrutos; // 15
    QString FAX; // 15
    QString Horario; // 30
    TImporte Interes;
    qint32 Id_Transporte = 0;
    QString Cod_Transporte; // 10
    TImporte SueldoTransporte;
    QString Observaciones; // 40
    QString Actividad; // 30
    QString CuentaBancaria; // 30
    QString CodigoZona; // 10
    QString NombreFantasia; // 40
    QString EMail; // 80
    QString EMailCC; // 80
    QString PaginaWeb; // 40
    quint16 IdPais = 0;
    QString Pais; // 60
    quint8 Estado = 0;
    TImporte SaldoCtaCteTMP;

    bool operator==(const TREmpresa &) const = default;
};

struct TRLugarEntrega
{
    qint32 IdEmpLugEntrega = 0;
    qint32 IdEmpresa = 0;
    QString Codigo; // 10
    QString Descripcion; // 60
    quint16 IdPais = 0;
    QString Pais; // 60
    quint8 CodigoProvincia = 0;
    QString Provincia; // 60
    QString Localidad; // 60
    QString CodPostal; // 20
    QString Direccion, CalleEntre1, CalleEntre2, Barrio, Manzana, Torre, Piso, UF; // 60 each
    QString Expreso; // 80
    QString Telefonos; // 20
    QString Horario; // 40
    QString Contacto; // 40
    qint32 Id_Transporte = 0;
    QString Cod_Transporte; // 10
    qint32 Id_Zona = 0;
    QString Latitud, Longuitud, Elevacion;
    QString Observaciones; // 200
    quint8 Estado = 0;
};

struct TREmpresaPercRet
{
    qint32 Id_EmpresaPercRet = 0;
    qint64 Id_Entidad = 0;
    qint32 Id_Sucursal = 0;
    TDateTime FechaAlta = 0;
    qint32 Id_Empresa = 0;
    QString CUIT; // 20
    quint16 Id_TipoTributo = 0; // 2: gross-income tax
    quint16 Id_Provincia = 0; // 1 AGIP, 2 ARBA
    TDateTime FPublicacion = 0;
    TDateTime FDesde = 0;
    TDateTime FHasta = 0;
    QString ClaseARBA, Alta_BajaARBA, CambioUltPerARBA; // 1 each
    TImporte Percepcion, Retencion; // percentages
    quint16 GrupoPercepcionARBA = 0;
    quint16 GrupoRetencionARBA = 0;
    bool ModoSincro = false;
    QString Usuario; // 20
    quint8 Estado = 0;
};

// Every text empty, every number 0, every flag false, the class and currency the zero character.
void LimpiarRegistroEmpresa(TREmpresa &e);
void LimpiarRegistroLugarEntrega(TRLugarEntrega &l);
