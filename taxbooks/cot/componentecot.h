#pragma once
// The transport-code component: the request for one operation (credentials, the operation's
// data, its delivery notes and their products, the send), one delivery note and one product
// (each object reused for every voucher and line) and the answer. The program fills them through
// these roles in a fixed order; the component behind them decides how the agency is reached.

#include <QString>
#include <QVariant>
#include <memory>

// The request's settings, in the order they are made.
enum class TCampoClienteCOT {
    Produccion, // true outside test mode; never set in test mode
    CUIT, // the entity's CUIT, as a number
    Password,
    Entero0, // an integer setting 0
    Entero1, // an integer setting 1
    FechaAlta, // "yyyymmdd"
    Entero10, // an integer setting 10
};

// A delivery note's settings, in the order they are made.
enum class TCampoRemitoCOT {
    CUITEmisor,
    Fecha,
    RazonSocialEmisor,
    CalleOrigen,
    NumeroOrigen,
    CodPostalOrigen,
    LocalidadOrigen,
    ProvinciaOrigen, // a letter
    EsEmisor, // the text "SI"
    CUITTransporte,
    Patente,
    TipoAFIP,
    Letra, // " A", " B", " R"
    PuntoDeVenta,
    Numero,
    FechaSalida,
    Sentido, // the text "E"
    Entero0,
    Verdadero,
    CUITDestinatario,
    NombreDestinatario,
    CalleDestino,
    NumeroDestino,
    CodPostalDestino,
    LocalidadDestino,
    ProvinciaDestino, // a letter
    SinNumero, // "S/N" when the destination has no street number
    Total,
};
constexpr int kCamposRemitoCOT = int(TCampoRemitoCOT::Total) + 1;

// A product line's settings, in the order they are made.
enum class TCampoProductoCOT {
    CodigoCOT,
    Unidad,
    Cantidad, // hundredths
    CodigoArticulo,
    Descripcion,
    NombreUnidad,
    Cantidad2, // the quantity read back
};
constexpr int kCamposProductoCOT = int(TCampoProductoCOT::Cantidad2) + 1;

class IRemitoCOT
{
public:
    virtual ~IRemitoCOT() = default;
    virtual void Fijar(TCampoRemitoCOT campo, const QVariant &valor) = 0;
    virtual QVariant Leer(TCampoRemitoCOT campo) const = 0;
};

class IProductoCOT
{
public:
    virtual ~IProductoCOT() = default;
    virtual void Fijar(TCampoProductoCOT campo, const QVariant &valor) = 0;
    virtual QVariant Leer(TCampoProductoCOT campo) const = 0;
};

class IResultadoCOT
{
public:
    virtual ~IResultadoCOT() = default;
    virtual bool Exito() const = 0;
    virtual qint64 Codigo() const = 0;
    virtual QString TextoError(int desde, int hasta) const = 0;
};

class IClienteCOT
{
public:
    virtual ~IClienteCOT() = default;
    virtual void Fijar(TCampoClienteCOT campo, const QVariant &valor) = 0;
    // After the settings, before the first delivery note.
    virtual void Preparar() = 0;
    virtual void AgregarRemito(const IRemitoCOT &remito) = 0;
    // A product of the delivery note added last.
    virtual void AgregarProducto(const IProductoCOT &producto) = 0;
    virtual bool Enviar() = 0;
    // Hands the answer of the send to the result.
    virtual void EntregarResultado(IResultadoCOT &resultado) = 0;
};

// The component's objects, created for one request.
struct TComponenteCOT
{
    std::unique_ptr<IClienteCOT> Cliente;
    std::unique_ptr<IRemitoCOT> Remito;
    std::unique_ptr<IProductoCOT> Producto;
    std::unique_ptr<IResultadoCOT> Resultado;
};

// The component the program uses: the request goes as a file to the agency's address of the
// ini file (see envioarchivocot.h).
TComponenteCOT CrearComponenteCOT();
