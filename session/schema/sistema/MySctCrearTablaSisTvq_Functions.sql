-- Funciones almacenadas de la base de una empresa.
-- Las búsquedas de un valor por clave devuelven NULL cuando no hay fila. Los textos son Latin-1;
-- los parámetros de texto y los resultados tienen al menos el ancho de sus columnas, para que el
-- modo estricto del servidor nunca rechace un valor guardado. Los tipos de comprobante se reciben
-- como SMALLINT porque hay tipos por encima de 255.

DELIMITER $$

-- Orden de códigos -----------------------------------------------------------------------------

DROP FUNCTION IF EXISTS CompletarCodigo$$
CREATE FUNCTION CompletarCodigo(Codigo VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  RETURNS VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  DETERMINISTIC NO SQL
BEGIN
  -- Alinea a la derecha en 20 posiciones: los códigos numéricos cortos quedan primero (9 antes que 10).
  RETURN LPAD(Codigo, 20, ' ');
END$$

-- Catálogos propios de la base -----------------------------------------------------------------

DROP FUNCTION IF EXISTS GetIdEstado$$
CREATE FUNCTION GetIdEstado(NomEstado VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  RETURNS TINYINT
  READS SQL DATA
BEGIN
  RETURN (SELECT Id_Estado FROM Estados WHERE Nombre = NomEstado);
END$$

DROP FUNCTION IF EXISTS GetNombreEstado$$
CREATE FUNCTION GetNombreEstado(IdEstado SMALLINT)
  RETURNS CHAR(50) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT Nombre FROM Estados WHERE Id_Estado = IdEstado);
END$$

DROP FUNCTION IF EXISTS GetModeloComprobante$$
CREATE FUNCTION GetModeloComprobante(TipoComp SMALLINT)
  RETURNS CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  DETERMINISTIC NO SQL
BEGIN
  RETURN CASE
    WHEN TipoComp IN (12, 15, 24, 26, 31, 34, 58, 62, 66, 70, 81, 109) THEN 'A'
    WHEN TipoComp IN (13, 16, 19, 27, 29, 32, 35, 59, 63, 67, 71) THEN 'B'
    WHEN TipoComp IN (14, 17, 20, 28, 30, 33, 36, 60, 64) THEN 'C'
    WHEN TipoComp BETWEEN 44 AND 50 THEN 'E'
    WHEN TipoComp IN (117, 118, 119, 123, 124, 125) THEN 'M'
    ELSE NULL
  END;
END$$

DROP FUNCTION IF EXISTS GetIdTipoComprobante$$
CREATE FUNCTION GetIdTipoComprobante(NomCompAbreviado VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  RETURNS SMALLINT
  READS SQL DATA
BEGIN
  RETURN (SELECT Tipo FROM TiposComprobantes WHERE NombreAbreviado = NomCompAbreviado);
END$$

DROP FUNCTION IF EXISTS GetNombreComprobante$$
CREATE FUNCTION GetNombreComprobante(IdTipoComp SMALLINT)
  RETURNS VARCHAR(30) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT Nombre FROM TiposComprobantes WHERE Tipo = IdTipoComp);
END$$

DROP FUNCTION IF EXISTS GetNombreAbrevComprobante$$
CREATE FUNCTION GetNombreAbrevComprobante(IdTipoComp SMALLINT)
  RETURNS VARCHAR(30) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT NombreAbreviado FROM TiposComprobantes WHERE Tipo = IdTipoComp);
END$$

-- Clases de comprobante ------------------------------------------------------------------------

DROP FUNCTION IF EXISTS EsComprobanteDeCompra$$
CREATE FUNCTION EsComprobanteDeCompra(TipoComp SMALLINT)
  RETURNS BOOL
  DETERMINISTIC NO SQL
BEGIN
  RETURN IFNULL(TipoComp IN (3, 26, 27, 28, 31, 32, 33, 34, 35, 36, 37, 38, 47, 49, 50, 51, 81, 88, 89),
                FALSE);
END$$

DROP FUNCTION IF EXISTS EsComprobanteDeVenta$$
CREATE FUNCTION EsComprobanteDeVenta(TipoComp SMALLINT)
  RETURNS BOOL
  DETERMINISTIC NO SQL
BEGIN
  RETURN IFNULL(TipoComp IN (1, 2, 12, 13, 14, 15, 16, 17, 18, 19, 20, 44, 45, 46, 86, 87), FALSE);
END$$

DROP FUNCTION IF EXISTS EsComprobanteDePago$$
CREATE FUNCTION EsComprobanteDePago(TipoComp SMALLINT)
  RETURNS BOOL
  DETERMINISTIC NO SQL
BEGIN
  RETURN IFNULL(TipoComp = 5, FALSE);
END$$

DROP FUNCTION IF EXISTS EsComprobanteDeCobro$$
CREATE FUNCTION EsComprobanteDeCobro(TipoComp SMALLINT)
  RETURNS BOOL
  DETERMINISTIC NO SQL
BEGIN
  RETURN IFNULL(TipoComp IN (4, 24, 29, 30, 42, 48, 90), FALSE);
END$$

DROP FUNCTION IF EXISTS EsComprobanteDePresupuesto$$
CREATE FUNCTION EsComprobanteDePresupuesto(TipoComp SMALLINT)
  RETURNS BOOL
  DETERMINISTIC NO SQL
BEGIN
  RETURN IFNULL(TipoComp = 22, FALSE);
END$$

DROP FUNCTION IF EXISTS EsComprobanteDeRemitos$$
CREATE FUNCTION EsComprobanteDeRemitos(TipoComp SMALLINT)
  RETURNS BOOL
  DETERMINISTIC NO SQL
BEGIN
  RETURN IFNULL(TipoComp IN (21, 25, 102), FALSE);
END$$

-- Numeración -----------------------------------------------------------------------------------

DROP FUNCTION IF EXISTS GetUltNroComprobanteXPtoVta$$
CREATE FUNCTION GetUltNroComprobanteXPtoVta(TC SMALLINT, IdPtoVta INT)
  RETURNS VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  -- Sólo números: al menos un dígito y ninguna letra (se admiten otros signos).
  RETURN (SELECT F.NroComprobante
          FROM Facturas AS F
          WHERE F.TipoComprobante = TC AND F.Id_PtoVta = IdPtoVta AND F.Estado <> 22
            AND F.NroComprobante REGEXP '[0-9]' AND NOT F.NroComprobante REGEXP '[A-Za-zÑñ]'
          ORDER BY CompletarCodigo(F.NroComprobante) DESC
          LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetProxNroTipoComprobante$$
CREATE FUNCTION GetProxNroTipoComprobante(IdPtoVta INT, TipoComp SMALLINT)
  RETURNS BIGINT(20)
  READS SQL DATA
BEGIN
  RETURN (SELECT N.ProximoNro FROM NumeradoresComprobantes AS N
          WHERE N.Id_PtoVta = IdPtoVta AND N.Tipo = TipoComp LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetNroComprobanteLibroIVA$$
CREATE FUNCTION GetNroComprobanteLibroIVA(IdFormatoLIVA BIGINT, TipoComp SMALLINT,
                                          NroPtoVta VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci, NroComp VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  RETURNS VARCHAR(30) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  DECLARE vNro VARCHAR(30) CHARACTER SET latin1 COLLATE latin1_spanish_ci;
  SET vNro = IF(NroPtoVta IS NULL OR NroPtoVta = '', LEFT(NroComp, 30),
                CONCAT(LPAD(NroPtoVta, 4, '0'), '-', LPAD(NroComp, 8, '0')));
  IF IFNULL((SELECT L.AnteponerLetraCompANro FROM LibroIvaFormatos AS L
             WHERE L.Id_LibroIVAFormato = IdFormatoLIVA LIMIT 1), FALSE) THEN
    -- Un tipo sin letra conserva su número.
    RETURN CONCAT(IFNULL(GetModeloComprobante(TipoComp), ''), vNro);
  END IF;
  RETURN vNro;
END$$

DROP FUNCTION IF EXISTS GetNombreAbrevYNroLegalComprobante$$
CREATE FUNCTION GetNombreAbrevYNroLegalComprobante(Id_Comprob BIGINT)
  RETURNS VARCHAR(50) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT CONCAT(IFNULL(T.NombreAbreviado, ''), ' ',
                        IF(F.NroPtoVta IS NULL OR F.NroPtoVta = '', IFNULL(F.NroComprobante, ''),
                           CONCAT(LPAD(F.NroPtoVta, 4, '0'), '-',
                                  LPAD(IFNULL(F.NroComprobante, ''), 8, '0'))))
          FROM Facturas AS F
          LEFT JOIN TiposComprobantes AS T ON T.Tipo = F.TipoComprobante
          WHERE F.Id_Comprobante = Id_Comprob
          LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetNroPtoVta$$
CREATE FUNCTION GetNroPtoVta(IdPtoVta INT)
  RETURNS CHAR(4) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT P.NroPtoVta FROM PuntosDeVentas AS P WHERE P.Id_PtoVta = IdPtoVta LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetUltIdComprobante$$
CREATE FUNCTION GetUltIdComprobante()
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT MAX(Id_Comprobante) FROM Facturas);
END$$

-- Stock ----------------------------------------------------------------------------------------

DROP FUNCTION IF EXISTS GetStockGral$$
CREATE FUNCTION GetStockGral(IdEnt BIGINT, IdArt BIGINT)
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  -- Sin filas de saldo el resultado es NULL (el programa lo lee como 0).
  RETURN (SELECT IFNULL(SUM(S.Stock), 0) FROM StockInx AS S
          WHERE S.Id_Entidad = IdEnt AND S.Id_Articulo = IdArt AND S.Estado = 20
          GROUP BY S.Id_Articulo);
END$$

DROP FUNCTION IF EXISTS GetStockDeposito$$
CREATE FUNCTION GetStockDeposito(IdEnt BIGINT, IdArt BIGINT, IdDep INT)
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  RETURN (SELECT IFNULL(SUM(S.Stock), 0) FROM StockInx AS S
          WHERE S.Id_Entidad = IdEnt AND S.Id_Articulo = IdArt AND S.Id_Deposito = IdDep
            AND S.Estado = 20
          GROUP BY S.Id_Articulo);
END$$

DROP FUNCTION IF EXISTS InsertStockFunc$$
CREATE FUNCTION InsertStockFunc(IdArt BIGINT, IdEnt BIGINT, IdDeposito MEDIUMINT, IdDespacho BIGINT,
                                IdLote BIGINT, IdSerie BIGINT, IdComp BIGINT,
                                StockComp DECIMAL(20,9))
  RETURNS BOOLEAN
  MODIFIES SQL DATA
BEGIN
  -- Una función no puede confirmar: el movimiento es parte de la sentencia que la evalúa.
  CALL InsertStockMov(IdArt, IdEnt, IdDeposito, IdDespacho, IdLote, IdSerie, IdComp, StockComp,
                      NULL);
  RETURN TRUE;
END$$

DROP FUNCTION IF EXISTS ArticuloManejaStock$$
CREATE FUNCTION ArticuloManejaStock(IdArt BIGINT)
  RETURNS BOOLEAN
  READS SQL DATA
BEGIN
  RETURN (SELECT A.ManejaStock FROM Articulos AS A WHERE A.Id_Articulo = IdArt);
END$$

-- Comprobantes ---------------------------------------------------------------------------------

DROP FUNCTION IF EXISTS GetComprobanteSaldo$$
CREATE FUNCTION GetComprobanteSaldo(IdComp BIGINT)
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  RETURN (SELECT IF(F.Saldo < 0, 0, F.Saldo) FROM Facturas AS F WHERE F.Id_Comprobante = IdComp);
END$$

DROP FUNCTION IF EXISTS GetEstadoComprobante$$
CREATE FUNCTION GetEstadoComprobante(IdComp BIGINT)
  RETURNS TINYINT UNSIGNED
  READS SQL DATA
BEGIN
  RETURN (SELECT F.Estado FROM Facturas AS F WHERE F.Id_Comprobante = IdComp LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetTipoComprobante$$
CREATE FUNCTION GetTipoComprobante(IdComp BIGINT)
  RETURNS SMALLINT
  READS SQL DATA
BEGIN
  RETURN (SELECT F.TipoComprobante FROM Facturas AS F WHERE F.Id_Comprobante = IdComp);
END$$

DROP FUNCTION IF EXISTS GetNroComprobanteId$$
CREATE FUNCTION GetNroComprobanteId(IdComp BIGINT)
  RETURNS VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT F.NroComprobante FROM Facturas AS F WHERE F.Id_Comprobante = IdComp);
END$$

DROP FUNCTION IF EXISTS GetNroPtoVtaComprobanteId$$
CREATE FUNCTION GetNroPtoVtaComprobanteId(IdComp BIGINT)
  RETURNS CHAR(4) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT F.NroPtoVta FROM Facturas AS F WHERE F.Id_Comprobante = IdComp);
END$$

DROP FUNCTION IF EXISTS GetIdNroPtoVtaComprobanteId$$
CREATE FUNCTION GetIdNroPtoVtaComprobanteId(IdComp BIGINT)
  RETURNS CHAR(4) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT CAST(F.Id_PtoVta AS CHAR(4)) FROM Facturas AS F WHERE F.Id_Comprobante = IdComp);
END$$

DROP FUNCTION IF EXISTS GetFechaComprobanteId$$
CREATE FUNCTION GetFechaComprobanteId(IdComp BIGINT)
  RETURNS DATE
  READS SQL DATA
BEGIN
  RETURN (SELECT F.Fecha FROM Facturas AS F WHERE F.Id_Comprobante = IdComp);
END$$

DROP FUNCTION IF EXISTS GetFechaLivaComprobanteId$$
CREATE FUNCTION GetFechaLivaComprobanteId(IdComp BIGINT)
  RETURNS DATE
  READS SQL DATA
BEGIN
  RETURN (SELECT F.FechaLibroIVA FROM Facturas AS F WHERE F.Id_Comprobante = IdComp);
END$$

DROP FUNCTION IF EXISTS GetFechaPagoComprobante$$
CREATE FUNCTION GetFechaPagoComprobante(IdComp BIGINT)
  RETURNS DATE
  READS SQL DATA
BEGIN
  RETURN (SELECT F.FechaPago FROM Facturas AS F WHERE F.Id_Comprobante = IdComp);
END$$

DROP FUNCTION IF EXISTS GetUsuarioComprobante$$
CREATE FUNCTION GetUsuarioComprobante(IdComp BIGINT)
  RETURNS VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT F.Usuario FROM Facturas AS F WHERE F.Id_Comprobante = IdComp);
END$$

DROP FUNCTION IF EXISTS GetIdEmisorComprobante$$
CREATE FUNCTION GetIdEmisorComprobante(IdComp BIGINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT F.Id_Emisor FROM Facturas AS F WHERE F.Id_Comprobante = IdComp);
END$$

DROP FUNCTION IF EXISTS GetIdTransporteFromComprobante$$
CREATE FUNCTION GetIdTransporteFromComprobante(IdComp BIGINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT C.Id_Transporte FROM ComprobantesCalc AS C WHERE C.Id_Comp = IdComp);
END$$

-- The company's own: the shared schema's function of this name resolves Ventas in kztables.
DROP FUNCTION IF EXISTS GetPesoComprobante$$
CREATE FUNCTION GetPesoComprobante(IdComp BIGINT)
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  RETURN (SELECT SUM(V.Peso) FROM Ventas AS V WHERE V.Id_Comprobante = IdComp);
END$$

DROP FUNCTION IF EXISTS ExisteComprobanteXId$$
CREATE FUNCTION ExisteComprobanteXId(IdComp BIGINT)
  RETURNS TINYINT(1)
  READS SQL DATA
BEGIN
  RETURN EXISTS (SELECT 1 FROM Facturas AS F WHERE F.Id_Comprobante = IdComp);
END$$

DROP FUNCTION IF EXISTS ExisteComprobanteXNro$$
CREATE FUNCTION ExisteComprobanteXNro(IdEnt BIGINT, IdSuc SMALLINT, IdPtoVta INT, TipoComp SMALLINT,
                                      NroComp VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  RETURNS BOOLEAN
  READS SQL DATA
BEGIN
  RETURN EXISTS (SELECT 1 FROM Facturas AS F
                 WHERE F.Id_Entidad = IdEnt AND F.Id_Sucursal = IdSuc AND F.Id_PtoVta = IdPtoVta
                   AND F.TipoComprobante = TipoComp AND F.NroComprobante = NroComp
                   AND F.Estado <> 22);
END$$

DROP FUNCTION IF EXISTS GetIdComprobante$$
CREATE FUNCTION GetIdComprobante(pCodigoEmisor VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci, pTipo SMALLINT,
                                 pNroPtoVta VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci, pNroComp VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci,
                                 pCodigoEmpresa VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  -- Emisor vacío y NULL valen lo mismo: "sin emisor".
  RETURN (SELECT F.Id_Comprobante FROM Facturas AS F
          WHERE IFNULL(F.CodigoEmisor, '') = IFNULL(pCodigoEmisor, '')
            AND F.TipoComprobante = pTipo AND F.NroPtoVta = pNroPtoVta
            AND F.NroComprobante = pNroComp AND F.CodigoEmpresa = pCodigoEmpresa
          LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetIdComprobanteCompra$$
CREATE FUNCTION GetIdComprobanteCompra(pCodigoEmisor VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci, pTipo SMALLINT,
                                       pNroPtoVta VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci, pNroComp VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT F.Id_Comprobante FROM Facturas AS F
          WHERE F.CodigoEmpresa = pCodigoEmisor AND F.TipoComprobante = pTipo
            AND F.NroPtoVta = pNroPtoVta AND F.NroComprobante = pNroComp
          LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetIdComprobanteXVendedor$$
CREATE FUNCTION GetIdComprobanteXVendedor(pTipo SMALLINT, pNroPtoVta VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci,
                                          pNroComp VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci,
                                          pCodigoVendedor VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT F.Id_Comprobante FROM Facturas AS F
          WHERE F.TipoComprobante = pTipo AND F.NroPtoVta = pNroPtoVta
            AND F.NroComprobante = pNroComp AND F.CodigoVendedor = pCodigoVendedor
          LIMIT 1);
END$$

DROP FUNCTION IF EXISTS EsComprobanteRepetido$$
CREATE FUNCTION EsComprobanteRepetido(CodEmisor VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci, TComp SMALLINT,
                                      NPtoVta VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci, NroComp VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci,
                                      CodEmp VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  RETURNS BOOL
  READS SQL DATA
BEGIN
  RETURN (SELECT COUNT(*) FROM Facturas AS F
          WHERE IFNULL(F.CodigoEmisor, '') = IFNULL(CodEmisor, '') AND F.TipoComprobante = TComp
            AND F.NroPtoVta = NPtoVta AND F.NroComprobante = NroComp
            AND F.CodigoEmpresa = CodEmp) > 1;
END$$

DROP FUNCTION IF EXISTS GetUltCAITipoComprobanteProveedor$$
CREATE FUNCTION GetUltCAITipoComprobanteProveedor(TipoComp SMALLINT, pFecha DATE, Id_CodProv BIGINT)
  RETURNS VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT F.CAIE FROM Facturas AS F
          WHERE F.TipoComprobante = TipoComp AND F.Id_Empresa = Id_CodProv
            AND F.CAIEVto >= pFecha
          ORDER BY F.CAIEVto
          LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetImportePercComprobante$$
CREATE FUNCTION GetImportePercComprobante(IdTributo SMALLINT, IdProvincia SMALLINT, IdComp BIGINT)
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  RETURN (SELECT O.Importe FROM ComprobantesFacturasOtrosTributos AS O
          WHERE O.Id_Comprobante = IdComp AND O.Id_Tributo = IdTributo
            AND O.Id_Provincia = IdProvincia AND O.Id_TipoAnticipoTributo = 1 AND O.Estado <> 22
          ORDER BY O.Id_OtroTributo
          LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetBaseImpTasaIVAComprobante$$
CREATE FUNCTION GetBaseImpTasaIVAComprobante(IdTasaIVA SMALLINT, IdComp BIGINT)
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  RETURN (SELECT T.BaseImp FROM ComprobantesTasasIva AS T
          WHERE T.Id_Comprobante = IdComp AND T.Id_TasaIVA = IdTasaIVA AND T.Estado <> 22
          ORDER BY T.Id_CompTasasIVA
          LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetImporteTasaIVAComprobante$$
CREATE FUNCTION GetImporteTasaIVAComprobante(IdTasaIVA SMALLINT, IdComp BIGINT)
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  RETURN (SELECT T.ImporteIVA FROM ComprobantesTasasIva AS T
          WHERE T.Id_Comprobante = IdComp AND T.Id_TasaIVA = IdTasaIVA AND T.Estado <> 22
          ORDER BY T.Id_CompTasasIVA
          LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetTotalConceptosNoGravadosComprobante$$
CREATE FUNCTION GetTotalConceptosNoGravadosComprobante(IdComp BIGINT)
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  RETURN (SELECT IFNULL(SUM(O.Importe), 0) FROM ComprobantesFacturasOtrosTributos AS O
          WHERE O.Id_Comprobante = IdComp AND O.EsCptoNoGravado AND O.Estado <> 22);
END$$

DROP FUNCTION IF EXISTS GetIdProvinciaFromOtrosTributos$$
CREATE FUNCTION GetIdProvinciaFromOtrosTributos(IdCompRetPerc BIGINT)
  RETURNS SMALLINT
  READS SQL DATA
BEGIN
  RETURN (SELECT O.Id_Provincia FROM ComprobantesFacturasOtrosTributos AS O
          WHERE O.Id_CompCertificado = IdCompRetPerc AND O.Estado <> 22);
END$$

-- IVA, importes y precios ----------------------------------------------------------------------

DROP FUNCTION IF EXISTS GetDescripcionTasaIVA$$
CREATE FUNCTION GetDescripcionTasaIVA(IdTasaIVA SMALLINT)
  RETURNS VARCHAR(100) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT T.Descripcion FROM TasasIVA AS T WHERE T.Id_TasaIVA = IdTasaIVA LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetPorcTasaIVA$$
CREATE FUNCTION GetPorcTasaIVA(IdTasaIVA SMALLINT)
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  RETURN (SELECT T.PorcIVA FROM TasasIVA AS T WHERE T.Id_TasaIVA = IdTasaIVA LIMIT 1);
END$$

DROP FUNCTION IF EXISTS AddIVA2Value$$
CREATE FUNCTION AddIVA2Value(PorcIVA DECIMAL(20,9), PorcGravado DECIMAL(20,9), Valor DECIMAL(20,9))
  RETURNS DECIMAL(20,9)
  DETERMINISTIC NO SQL
BEGIN
  -- El importe es decimal: un entero perdería los centavos.
  RETURN Valor + ((Valor * PorcGravado) / 100) * PorcIVA / 100;
END$$

DROP FUNCTION IF EXISTS AplicarDescuento$$
-- Los importes son decimales: una fracción binaria truncada o sumada se corre un centavo.
CREATE FUNCTION AplicarDescuento(ImporteSD DECIMAL(20,9), Descuento DECIMAL(20,9))
  RETURNS DECIMAL(20,9)
  DETERMINISTIC NO SQL
BEGIN
  RETURN ImporteSD * (100 - Descuento) / 100;
END$$

DROP FUNCTION IF EXISTS AplicarDescuentosVenta$$
CREATE FUNCTION AplicarDescuentosVenta(ImporteSD DECIMAL(20,9), DescuentoF4Reng DECIMAL(20,9),
                                       DescuentoF1Tot DECIMAL(20,9))
  RETURNS DECIMAL(20,9)
  DETERMINISTIC NO SQL
BEGIN
  RETURN AplicarDescuento(AplicarDescuento(ImporteSD, DescuentoF4Reng), DescuentoF1Tot);
END$$

DROP FUNCTION IF EXISTS PasarADivisaXCotizaciones$$
CREATE FUNCTION PasarADivisaXCotizaciones(Valor DECIMAL(20,9), CotDivAConvertir DECIMAL(20,9),
                                          CotDivisaResultado DECIMAL(20,9))
  RETURNS DECIMAL(20,9)
  DETERMINISTIC NO SQL
BEGIN
  IF CotDivAConvertir = CotDivisaResultado THEN
    RETURN Valor;
  END IF;
  -- Como su gemela del programa: sin cotización de destino el importe convertido es 0.
  IF CotDivisaResultado = 0 THEN
    RETURN 0;
  END IF;
  -- Multiplicar primero: el cociente de las cotizaciones perdería decimales.
  RETURN Valor * CotDivAConvertir / CotDivisaResultado;
END$$

DROP FUNCTION IF EXISTS GetPrecioArticulo$$
CREATE FUNCTION GetPrecioArticulo(IdArt BIGINT, IdTipoPrecio SMALLINT)
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  RETURN (SELECT CASE IdTipoPrecio
                   WHEN 1 THEN A.CostoUltimaCompra
                   WHEN 2 THEN A.PrecioVenta1
                   WHEN 3 THEN A.PrecioVenta2
                   WHEN 4 THEN A.PrecioVenta3
                   WHEN 5 THEN A.PrecioVenta4
                   WHEN 6 THEN A.CostoPromedio
                   WHEN 7 THEN A.PrecioVenta5
                   WHEN 8 THEN A.PrecioVenta6
                   ELSE NULL
                 END
          FROM Articulos AS A WHERE A.Id_Articulo = IdArt);
END$$

DROP FUNCTION IF EXISTS GetUltimoCostoArticulo$$
CREATE FUNCTION GetUltimoCostoArticulo(CodArt VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci, FHasta DATE)
  RETURNS REAL
  READS SQL DATA
BEGIN
  DECLARE vPrecio REAL;
  IF CodArt IS NULL OR CodArt = '' THEN
    RETURN 0;
  END IF;
  -- La compra más cercana a la fecha: la última hasta FHasta; si no tiene precio, la primera
  -- posterior.
  SET vPrecio = (SELECT V.Precio FROM Ventas AS V
                 WHERE V.CodigoArticulo = CodArt AND V.TipoComprobante IN (26, 27, 28)
                   AND V.Fecha <= FHasta
                 ORDER BY V.Fecha DESC, V.Id_Venta DESC
                 LIMIT 1);
  IF vPrecio IS NULL OR vPrecio = 0 THEN
    SET vPrecio = (SELECT V.Precio FROM Ventas AS V
                   WHERE V.CodigoArticulo = CodArt AND V.TipoComprobante IN (26, 27, 28)
                     AND V.Fecha >= FHasta
                   ORDER BY V.Fecha, V.Id_Venta
                   LIMIT 1);
  END IF;
  RETURN IFNULL(vPrecio, 0);
END$$

DROP FUNCTION IF EXISTS GetPesoArticulo$$
CREATE FUNCTION GetPesoArticulo(IdArt BIGINT)
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT A.Peso FROM Articulos AS A WHERE A.Id_Articulo = IdArt), 0);
END$$

DROP FUNCTION IF EXISTS GetIdUnidadMedidaArticulo$$
CREATE FUNCTION GetIdUnidadMedidaArticulo(IdArt BIGINT)
  RETURNS SMALLINT
  READS SQL DATA
BEGIN
  RETURN (SELECT A.Id_Unidad FROM Articulos AS A WHERE A.Id_Articulo = IdArt LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetCantidadXPaqueteArticulo$$
CREATE FUNCTION GetCantidadXPaqueteArticulo(IdArt BIGINT)
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  RETURN (SELECT A.CantidadXPaquete FROM Articulos AS A WHERE A.Id_Articulo = IdArt LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetIdMarcaArticulo$$
CREATE FUNCTION GetIdMarcaArticulo(IdArt BIGINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT A.Id_Marca FROM Articulos AS A WHERE A.Id_Articulo = IdArt);
END$$

DROP FUNCTION IF EXISTS GetRubroArticulo$$
CREATE FUNCTION GetRubroArticulo(IdArt BIGINT)
  RETURNS MEDIUMINT
  READS SQL DATA
BEGIN
  RETURN (SELECT A.Rubro FROM Articulos AS A WHERE A.Id_Articulo = IdArt LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetCodArticulo$$
CREATE FUNCTION GetCodArticulo(IdArt BIGINT)
  RETURNS VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT A.Codigo FROM Articulos AS A WHERE A.Id_Articulo = IdArt);
END$$

DROP FUNCTION IF EXISTS GetDescripcionArticulo$$
CREATE FUNCTION GetDescripcionArticulo(IdArt BIGINT)
  RETURNS VARCHAR(120) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT A.Descripcion FROM Articulos AS A WHERE A.Id_Articulo = IdArt);
END$$

DROP FUNCTION IF EXISTS GetDivisaArticulo$$
CREATE FUNCTION GetDivisaArticulo(IdArt BIGINT)
  RETURNS CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT A.Divisa FROM Articulos AS A WHERE A.Id_Articulo = IdArt);
END$$

DROP FUNCTION IF EXISTS GetCodYDescripcionArticulo$$
CREATE FUNCTION GetCodYDescripcionArticulo(IdArt BIGINT)
  RETURNS VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  -- Se corta a 80: con el modo estricto un texto más largo daría error.
  RETURN (SELECT LEFT(CONCAT(IFNULL(A.Codigo, ''), ' - ', IFNULL(A.Descripcion, '')), 80)
          FROM Articulos AS A WHERE A.Id_Articulo = IdArt);
END$$

DROP FUNCTION IF EXISTS GetMarcaArticulo$$
CREATE FUNCTION GetMarcaArticulo(IdArt BIGINT)
  RETURNS VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT M.Marca FROM Articulos AS A
          JOIN Articulos_Marcas AS M ON M.Id_Marca = A.Id_Marca
          WHERE A.Id_Articulo = IdArt);
END$$

DROP FUNCTION IF EXISTS GetNombreRubroArticulo$$
CREATE FUNCTION GetNombreRubroArticulo(RubroArt MEDIUMINT)
  RETURNS VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT R.Nombre FROM Articulos_Rubros AS R WHERE R.CodRubro = RubroArt LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetIdArticulo$$
CREATE FUNCTION GetIdArticulo(CodigoArticulo VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT A.Id_Articulo FROM Articulos AS A WHERE A.Codigo = CodigoArticulo LIMIT 1);
END$$

-- Empresas -------------------------------------------------------------------------------------

DROP FUNCTION IF EXISTS GetTelefonoEmpresa$$
CREATE FUNCTION GetTelefonoEmpresa(IdEmp BIGINT)
  RETURNS VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT E.Telefono FROM Empresas AS E WHERE E.Id_Empresa = IdEmp);
END$$

DROP FUNCTION IF EXISTS GetDivisaEmpresa$$
CREATE FUNCTION GetDivisaEmpresa(IdEmp BIGINT)
  RETURNS CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT E.Divisa FROM Empresas AS E WHERE E.Id_Empresa = IdEmp);
END$$

DROP FUNCTION IF EXISTS GetCtaBancoEmpresa$$
CREATE FUNCTION GetCtaBancoEmpresa(IdEmp BIGINT)
  RETURNS VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT E.CuentaBancaria FROM Empresas AS E WHERE E.Id_Empresa = IdEmp);
END$$

DROP FUNCTION IF EXISTS GetIdVendedorEmpresa$$
CREATE FUNCTION GetIdVendedorEmpresa(IdEmp BIGINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT E.Id_Vendedor FROM Empresas AS E WHERE E.Id_Empresa = IdEmp LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetNroDocEmpresa$$
CREATE FUNCTION GetNroDocEmpresa(IdEmp BIGINT)
  RETURNS VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT E.CUIT FROM Empresas AS E WHERE E.Id_Empresa = IdEmp LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetIdCategoriaEmpresa$$
CREATE FUNCTION GetIdCategoriaEmpresa(IdEmp BIGINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT E.Id_Categoria FROM Empresas AS E WHERE E.Id_Empresa = IdEmp LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetIdClaseEmpresa$$
CREATE FUNCTION GetIdClaseEmpresa(IdEmp BIGINT)
  RETURNS CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT E.Clase FROM Empresas AS E WHERE E.Id_Empresa = IdEmp LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetNombreEmpresaXId$$
CREATE FUNCTION GetNombreEmpresaXId(IdEmp BIGINT)
  RETURNS VARCHAR(120) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT E.Nombre FROM Empresas AS E WHERE E.Id_Empresa = IdEmp);
END$$

DROP FUNCTION IF EXISTS GetCodEmpresaXId$$
CREATE FUNCTION GetCodEmpresaXId(IdEmp BIGINT)
  RETURNS VARCHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT E.Codigo FROM Empresas AS E WHERE E.Id_Empresa = IdEmp);
END$$

DROP FUNCTION IF EXISTS GetCtaContableEmpresa$$
CREATE FUNCTION GetCtaContableEmpresa(IdEmp BIGINT)
  RETURNS VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT X.CuentaContable FROM EmpresasAux AS X WHERE X.Id_Emp = IdEmp);
END$$

DROP FUNCTION IF EXISTS GetTipoClaseEmpresa$$
CREATE FUNCTION GetTipoClaseEmpresa(CodEmp VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  RETURNS CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT E.Clase FROM Empresas AS E WHERE E.Codigo = CodEmp);
END$$

DROP FUNCTION IF EXISTS GetNombreEmpresa$$
CREATE FUNCTION GetNombreEmpresa(CodEmp VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  RETURNS VARCHAR(120) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT E.Nombre FROM Empresas AS E WHERE E.Codigo = CodEmp);
END$$

DROP FUNCTION IF EXISTS GetCodEmpresa$$
CREATE FUNCTION GetCodEmpresa(NomEmp VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  RETURNS VARCHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT E.Codigo FROM Empresas AS E WHERE E.Nombre = NomEmp);
END$$

DROP FUNCTION IF EXISTS GetIdEmpresa$$
CREATE FUNCTION GetIdEmpresa(CodigoEmpresa VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT E.Id_Empresa FROM Empresas AS E WHERE E.Codigo = CodigoEmpresa LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetCategoriaEmpresa$$
CREATE FUNCTION GetCategoriaEmpresa(IdCat BIGINT)
  RETURNS VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT C.Categoria FROM Empresas_Categorias AS C WHERE C.Id_Categoria = IdCat LIMIT 1);
END$$

DROP FUNCTION IF EXISTS EmpresaEsDeZona$$
CREATE FUNCTION EmpresaEsDeZona(IdEmp BIGINT, IdZona BIGINT)
  RETURNS BOOLEAN
  READS SQL DATA
BEGIN
  RETURN EXISTS (SELECT 1 FROM Empresas_Zonas AS Z
                 WHERE Z.Id_Empresa = IdEmp AND Z.Id_Zona = IdZona AND Z.Estado = 20);
END$$

DROP FUNCTION IF EXISTS EmpresaTieneZona$$
CREATE FUNCTION EmpresaTieneZona(IdEmp BIGINT)
  RETURNS BOOLEAN
  READS SQL DATA
BEGIN
  RETURN EXISTS (SELECT 1 FROM Empresas_Zonas AS Z WHERE Z.Id_Empresa = IdEmp AND Z.Estado = 20);
END$$

DROP FUNCTION IF EXISTS GetDescripcionZona$$
CREATE FUNCTION GetDescripcionZona(IdZona BIGINT)
  RETURNS VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT Z.Descripcion FROM Zonas AS Z WHERE Z.Id_Zona = IdZona);
END$$

DROP FUNCTION IF EXISTS ExisteRelacionEmpresaAbono$$
CREATE FUNCTION ExisteRelacionEmpresaAbono(IdAbono BIGINT, IdEmp BIGINT)
  RETURNS BOOLEAN
  READS SQL DATA
BEGIN
  RETURN EXISTS (SELECT 1 FROM AbonosEmpresas AS A
                 WHERE A.Id_Abono = IdAbono AND A.Id_Empresa = IdEmp AND A.Estado <> 22);
END$$

-- Cuenta corriente -----------------------------------------------------------------------------
-- Saldos en DECIMAL: son importes y se guardan en CCEmpreInxSaldos.Saldo sin pasar por double.

DROP FUNCTION IF EXISTS SumaSaldoTotalCCEmpre$$
CREATE FUNCTION SumaSaldoTotalCCEmpre(IdEnt BIGINT, IdEmp BIGINT)
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  RETURN (SELECT IFNULL(SUM(C.Importe), 0) FROM CCEmpre AS C
          WHERE C.Id_Entidad = IdEnt AND C.Id_Empresa = IdEmp AND C.Estado NOT IN (3, 22));
END$$

DROP FUNCTION IF EXISTS SumaSaldoAnteriorCCEmpre$$
CREATE FUNCTION SumaSaldoAnteriorCCEmpre(IdEnt BIGINT, IdEmp BIGINT, FHasta DATE)
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  RETURN (SELECT IFNULL(SUM(C.Importe), 0) FROM CCEmpre AS C
          WHERE C.Id_Entidad = IdEnt AND C.Id_Empresa = IdEmp AND C.Estado NOT IN (3, 22)
            AND C.Fecha < FHasta);
END$$

DROP FUNCTION IF EXISTS SumaSaldoPosteriorCCEmpre$$
CREATE FUNCTION SumaSaldoPosteriorCCEmpre(IdEnt BIGINT, IdEmp BIGINT, FDesde DATE)
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  RETURN (SELECT IFNULL(SUM(C.Importe), 0) FROM CCEmpre AS C
          WHERE C.Id_Entidad = IdEnt AND C.Id_Empresa = IdEmp AND C.Estado NOT IN (3, 22)
            AND C.Fecha > FDesde);
END$$

DROP FUNCTION IF EXISTS SumaSaldoEntreFechasCCEmpre$$
CREATE FUNCTION SumaSaldoEntreFechasCCEmpre(IdEnt BIGINT, IdEmp BIGINT, FDesde DATE, FHasta DATE)
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  RETURN (SELECT IFNULL(SUM(C.Importe), 0) FROM CCEmpre AS C
          WHERE C.Id_Entidad = IdEnt AND C.Id_Empresa = IdEmp AND C.Estado NOT IN (3, 22)
            AND C.Fecha BETWEEN FDesde AND FHasta);
END$$

-- Cheques --------------------------------------------------------------------------------------

DROP FUNCTION IF EXISTS GetIdBcoPropioCheque$$
CREATE FUNCTION GetIdBcoPropioCheque(IdChq BIGINT)
  RETURNS BIGINT
  READS SQL DATA
BEGIN
  RETURN (SELECT C.Id_BancoPropio FROM Cheques AS C WHERE C.Id_Cheque = IdChq);
END$$

DROP FUNCTION IF EXISTS GetFechaRecibidoCheque$$
CREATE FUNCTION GetFechaRecibidoCheque(NroIntChq VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  RETURNS DATE
  READS SQL DATA
BEGIN
  RETURN (SELECT C.FechaRecibido FROM Cheques AS C WHERE C.NroInterno = NroIntChq);
END$$

DROP FUNCTION IF EXISTS GetFechaDepositoCheque$$
CREATE FUNCTION GetFechaDepositoCheque(NroIntChq VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  RETURNS DATE
  READS SQL DATA
BEGIN
  RETURN (SELECT C.FechaDeposito FROM Cheques AS C WHERE C.NroInterno = NroIntChq);
END$$

DROP FUNCTION IF EXISTS GetChequesEnCarteraTot$$
CREATE FUNCTION GetChequesEnCarteraTot(IdEnt BIGINT)
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  RETURN (SELECT IFNULL(SUM(C.Importe), 0) FROM Cheques AS C
          WHERE C.Id_Entidad = IdEnt AND C.EnCartera AND C.Estado NOT IN (3, 22));
END$$

DROP FUNCTION IF EXISTS GetChequesRechazadosTot$$
CREATE FUNCTION GetChequesRechazadosTot(IdEnt BIGINT)
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  RETURN (SELECT IFNULL(SUM(C.Importe), 0) FROM Cheques AS C
          WHERE C.Id_Entidad = IdEnt AND C.EnCartera AND C.Estado = 44);
END$$

DROP FUNCTION IF EXISTS GetChequesEnCarteraCant$$
CREATE FUNCTION GetChequesEnCarteraCant()
  RETURNS INTEGER
  READS SQL DATA
BEGIN
  RETURN (SELECT COUNT(*) FROM Cheques AS C WHERE C.EnCartera AND C.Estado NOT IN (3, 22));
END$$

DROP FUNCTION IF EXISTS GetChequesADepositarHoyTot$$
CREATE FUNCTION GetChequesADepositarHoyTot()
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  RETURN (SELECT IFNULL(SUM(C.Importe), 0) FROM Cheques AS C
          WHERE C.EnCartera AND C.Estado NOT IN (3, 22)
            AND C.FechaDeposito BETWEEN CURDATE() - INTERVAL 30 DAY AND CURDATE());
END$$

DROP FUNCTION IF EXISTS GetChequesADepositarHoyCant$$
CREATE FUNCTION GetChequesADepositarHoyCant()
  RETURNS INTEGER
  READS SQL DATA
BEGIN
  RETURN (SELECT COUNT(*) FROM Cheques AS C
          WHERE C.EnCartera AND C.Estado NOT IN (3, 22)
            AND C.FechaDeposito BETWEEN CURDATE() - INTERVAL 30 DAY AND CURDATE());
END$$

-- Divisas, sucursales y puntos de venta --------------------------------------------------------

DROP FUNCTION IF EXISTS GetNombreDivisa$$
CREATE FUNCTION GetNombreDivisa(CodDiv VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  RETURNS VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT D.Nombre FROM Divisas AS D WHERE D.Codigo = CodDiv LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetNombreAbrDivisa$$
CREATE FUNCTION GetNombreAbrDivisa(CodDiv VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  RETURNS VARCHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT D.Abreviacion FROM Divisas AS D WHERE D.Codigo = CodDiv LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetValorDivisa$$
CREATE FUNCTION GetValorDivisa(CodDiv VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci)
  RETURNS REAL
  READS SQL DATA
BEGIN
  RETURN (SELECT D.Valor FROM Divisas AS D WHERE D.Codigo = CodDiv LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetMonedaDefSucursal$$
CREATE FUNCTION GetMonedaDefSucursal(IdSuc SMALLINT)
  RETURNS CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT S.Moneda FROM Sucursales AS S WHERE S.Id_Sucursal = IdSuc);
END$$

DROP FUNCTION IF EXISTS GetMonedaExtranjeraSucursal$$
CREATE FUNCTION GetMonedaExtranjeraSucursal(IdSuc SMALLINT)
  RETURNS CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT S.MonedaExtranjeraCaja FROM Sucursales AS S WHERE S.Id_Sucursal = IdSuc);
END$$

DROP FUNCTION IF EXISTS GetCodActividadFromPtosVts$$
CREATE FUNCTION GetCodActividadFromPtosVts(IdPtoVta BIGINT)
  RETURNS VARCHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT CAST(P.CodActividad AS CHAR(10)) FROM PuntosDeVentas AS P
          WHERE P.Id_PtoVta = IdPtoVta);
END$$

-- Libro de IVA ---------------------------------------------------------------------------------

DROP FUNCTION IF EXISTS GetLibroIvaCodCompsCustom$$
CREATE FUNCTION GetLibroIvaCodCompsCustom(IdEnt BIGINT, TipoSis SMALLINT)
  RETURNS VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT L.CodCustom FROM LibroIvaCodCompsCustom AS L
          WHERE L.Id_Entidad = IdEnt AND L.TipoSistema = TipoSis LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetLibroIvaCodCondIVACustom$$
CREATE FUNCTION GetLibroIvaCodCondIVACustom(IdEnt BIGINT, ParamCodCondIVASistema SMALLINT)
  RETURNS VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT L.CodCondIVACustom FROM LibroIvaCodCondIVACustom AS L
          WHERE L.Id_Entidad = IdEnt AND L.CodCondIVASistema = ParamCodCondIVASistema LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetLibroIvaTipoDocCustom$$
CREATE FUNCTION GetLibroIvaTipoDocCustom(IdEnt BIGINT, ParamCodTDocSistema SMALLINT)
  RETURNS VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT L.CodTDocCustom FROM LibroIvaTipoDocCustom AS L
          WHERE L.Id_Entidad = IdEnt AND L.CodTDocSistema = ParamCodTDocSistema LIMIT 1);
END$$

-- Otros ----------------------------------------------------------------------------------------

DROP FUNCTION IF EXISTS GetDescripcionCondPago$$
CREATE FUNCTION GetDescripcionCondPago(IdConPago INT)
  RETURNS VARCHAR(100) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT C.Descripcion FROM CondicionesPago AS C WHERE C.Id_CondicionPago = IdConPago LIMIT 1);
END$$

DROP FUNCTION IF EXISTS GetUsuario$$
CREATE FUNCTION GetUsuario(IdUsr BIGINT)
  RETURNS VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT U.Usuario FROM Usuarios AS U WHERE U.Id_Usuario = IdUsr);
END$$

DROP FUNCTION IF EXISTS ExisteCompEnMediosCobrosElectLotesComprobantes$$
CREATE FUNCTION ExisteCompEnMediosCobrosElectLotesComprobantes(IdComp BIGINT)
  RETURNS BOOLEAN
  READS SQL DATA
BEGIN
  RETURN EXISTS (SELECT 1 FROM MediosCobrosElectLotesComprobantes AS M
                 WHERE M.Id_Comprobante = IdComp AND NOT (IFNULL(M.Estado, 20) IN (3, 22)));
END$$

DROP FUNCTION IF EXISTS GetEntidadMedioCobroElectronico$$
CREATE FUNCTION GetEntidadMedioCobroElectronico(IdMcElectEntidad INT)
  RETURNS VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT M.EntidadMPE FROM MediosCobrosElectronicosEntidades AS M
          WHERE M.Id_McElectEntidad = IdMcElectEntidad);
END$$

DROP FUNCTION IF EXISTS _ChkCompIsInCCEmpre$$
CREATE FUNCTION _ChkCompIsInCCEmpre(IdComp BIGINT)
  RETURNS BOOLEAN
  READS SQL DATA
BEGIN
  RETURN EXISTS (SELECT 1 FROM Stock AS S WHERE S.Id_Comp = IdComp);
END$$

DELIMITER ;

-- Las funciones de insumos son las mismas que crea el script de producción.
-- #incluir routines/ArticulosProduccion.sql
