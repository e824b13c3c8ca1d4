-- Funciones de insumos y la confirmación de un artículo de producción: las crean el script de
-- funciones del sistema y el de producción.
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

DROP PROCEDURE IF EXISTS ConfirmarArticuloProduccion$$
CREATE PROCEDURE ConfirmarArticuloProduccion(IN IdProd BIGINT, IN IdArt BIGINT, IN Confirmar BOOL)
  MODIFIES SQL DATA
BEGIN
  -- La confirmación de un artículo de una orden en una sola llamada: con la fila del artículo
  -- tomada (la viva antes que la eliminada, la más vieja primero) y la de su orden, verifica que
  -- ambos sigan pendientes (5), marca producidos (11) el artículo y su renglón del comprobante y
  -- mueve el stock contra el comprobante de la orden en su depósito (o 0): más la cantidad del
  -- producto primero y menos cada insumo de nivel 1 después, por artículo, como los toma
  -- InsertStockMov. Devuelve una fila: Resultado 0 (confirmado), 1 (ya no está pendiente: nada
  -- hecho) o 2 (falta el comprobante de la orden: nada hecho).
  -- Dentro de una transacción (o sin autocommit) es parte de ella y, con Confirmar (sólo si quien
  -- llama es la unidad externa, sin bloqueo de tablas), la confirma al final; si no, corre en una
  -- transacción propia READ COMMITTED que reintenta un abrazo mortal o una espera vencida (el de
  -- una confirmación cuyo producto es insumo de otra) y deshace ante cualquier falla.
  -- Confirma en el servidor: las confirmaciones que consumen los mismos insumos se esperan en sus
  -- filas de saldo, y cada ida y vuelta de más de una confirmación es tiempo de procesador que
  -- la siguiente espera para tomarlas; sola, la confirmación es una ida y vuelta en vez de cuatro:
  -- 570 confirmaciones/s contra 508/s con la unidad del cliente, 0,45 y 0,44 de los inserts bajo
  -- los mismos bloqueos (bench production_confirm, 8 puestos, medianas de trece rondas alternadas
  -- en una máquina cargada). Lo que queda entre la primera fila de saldo tomada y el COMMIT es el
  -- trabajo de InsertStockMov por renglón.
  DECLARE vPropia BOOL DEFAULT NOT (@@in_transaction OR NOT @@autocommit);
  DECLARE vIntentos INT DEFAULT 0;
  DECLARE vResultado TINYINT DEFAULT 1;
  DECLARE vEstado, vEstadoProd TINYINT;
  DECLARE vCantidad DECIMAL(20,9);
  DECLARE vDeposito, vComp, vEntidad BIGINT;
  DECLARE vInsumos TEXT;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vEstado = NULL;

  intento: LOOP
    SET vIntentos = vIntentos + 1, vResultado = 1, vEstado = NULL;
    BEGIN
      DECLARE EXIT HANDLER FOR 1213, 1205
      BEGIN
        IF vPropia THEN
          ROLLBACK;
        END IF;
        IF NOT vPropia OR vIntentos >= 5 THEN
          RESIGNAL;
        END IF;
      END;
      DECLARE EXIT HANDLER FOR SQLEXCEPTION
      BEGIN
        IF vPropia THEN
          ROLLBACK;
        END IF;
        RESIGNAL;
      END;
      IF vPropia THEN
        SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
        START TRANSACTION;
      END IF;
      orden: BEGIN
        -- Las filas del artículo por su orden y artículo (no por un rango del estado: tomaría
        -- también la fila siguiente del índice, de otra orden), y la de la orden.
        SELECT A.Estado, ABS(A.Cantidad), P.Estado, IFNULL(P.Id_DepositoStock, 0),
               IFNULL(P.Id_Comprobante, 0),
               (SELECT F.Id_Entidad FROM Facturas AS F WHERE F.Id_Comprobante = P.Id_Comprobante)
          INTO vEstado, vCantidad, vEstadoProd, vDeposito, vComp, vEntidad
          FROM ProduccionArticulos AS A JOIN Produccion AS P ON P.Id_Produccion = A.Id_Produccion
         WHERE A.Id_Produccion = IdProd AND A.Id_Articulo = IdArt
         ORDER BY A.Estado <=> 22, A.Id_ProduccionArts LIMIT 1 FOR UPDATE;
        IF NOT (vEstado <=> 5 AND vEstadoProd <=> 5) THEN
          LEAVE orden;
        END IF;
        IF vEntidad IS NULL THEN
          SET vResultado = 2;
          LEAVE orden;
        END IF;
        -- Los insumos eliminados se saltean al juntarlos, por lo mismo.
        SELECT GROUP_CONCAT(IF(I.Estado <=> 22, NULL,
                               CONCAT(I.Id_ArtInsumo, ',', vDeposito, ',0,0,', -I.Cantidad))
                            ORDER BY I.Id_ArtInsumo, I.Id_ProduccionArtsIns SEPARATOR ';')
          INTO vInsumos FROM ProduccionArticulosInsumos AS I
         WHERE I.Id_Produccion = IdProd AND I.Id_Articulo = IdArt AND I.Nivel = 1 FOR UPDATE;
        -- El artículo y su renglón en una sentencia (una orden sin ese renglón marca igual el
        -- artículo).
        UPDATE ProduccionArticulos AS A
          LEFT JOIN Ventas AS V ON V.Id_Comprobante = vComp AND V.Id_Articulo = A.Id_Articulo
           SET A.Estado = 11, V.Estado = 11
         WHERE A.Id_Produccion = IdProd AND A.Id_Articulo = IdArt AND A.Estado = 5;
        -- El producto antes que los insumos: las filas de saldo de los insumos, que esperan
        -- todas las confirmaciones que los consumen, quedan tomadas sólo por sus renglones.
        CALL InsertStockMov(NULL, vEntidad, NULL, NULL, NULL, 0, vComp, NULL,
                            CONCAT_WS(';', CONCAT(IdArt, ',', vDeposito, ',0,0,', vCantidad),
                                      vInsumos));
        SET vResultado = 0;
      END orden;
      IF vPropia AND vResultado <> 0 THEN
        ROLLBACK;
      ELSEIF vPropia OR (Confirmar AND vResultado = 0) THEN
        COMMIT;
      END IF;
      LEAVE intento;
    END;
  END LOOP intento;
  SELECT vResultado AS Resultado;
END$$

DELIMITER ;
