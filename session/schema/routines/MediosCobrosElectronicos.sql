-- Funciones de los medios de cobro electrónicos. Se crean después del script de funciones y
-- quedan en vigor: un comprobante anulado (3) o eliminado (22) del lote no cuenta.
DELIMITER $$

DROP FUNCTION IF EXISTS ExisteCompEnMediosCobrosElectLotesComprobantes$$
CREATE FUNCTION ExisteCompEnMediosCobrosElectLotesComprobantes(IdComp BIGINT)
  RETURNS BOOLEAN
  READS SQL DATA
BEGIN
  RETURN EXISTS (SELECT 1 FROM MediosCobrosElectLotesComprobantes AS M
                 WHERE M.Id_Comprobante = IdComp AND M.Estado NOT IN (3, 22));
END$$

DROP FUNCTION IF EXISTS GetEntidadMedioCobroElectronico$$
CREATE FUNCTION GetEntidadMedioCobroElectronico(IdMcElectEntidad INT)
  RETURNS VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci
  READS SQL DATA
BEGIN
  RETURN (SELECT M.EntidadMPE FROM MediosCobrosElectronicosEntidades AS M
          WHERE M.Id_McElectEntidad = IdMcElectEntidad);
END$$

DELIMITER ;
