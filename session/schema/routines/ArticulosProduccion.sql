-- Funciones de insumos: las crean el script de funciones del sistema y el de producción.
DELIMITER $$

DROP FUNCTION IF EXISTS GetCantidadInsumo$$
CREATE FUNCTION GetCantidadInsumo(IdArt BIGINT, IdArtIns BIGINT)
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  RETURN (SELECT I.Cantidad FROM Articulos_Insumos AS I
          WHERE I.Id_Articulo = IdArt AND I.Id_ArtInsumo = IdArtIns AND I.Estado = 20
          LIMIT 1);
END$$

DROP FUNCTION IF EXISTS ArticuloPoseeInsumos$$
CREATE FUNCTION ArticuloPoseeInsumos(IdArt BIGINT)
  RETURNS BOOLEAN
  READS SQL DATA
BEGIN
  RETURN EXISTS (SELECT 1 FROM Articulos_Insumos AS I WHERE I.Id_Articulo = IdArt AND I.Estado = 20);
END$$

DROP FUNCTION IF EXISTS GetPrecioCostoArticulo$$
CREATE FUNCTION GetPrecioCostoArticulo(IdArt BIGINT)
  RETURNS DECIMAL(20,9)
  READS SQL DATA
BEGIN
  RETURN (SELECT A.CostoUltimaCompra FROM Articulos AS A WHERE A.Id_Articulo = IdArt);
END$$

DELIMITER ;
