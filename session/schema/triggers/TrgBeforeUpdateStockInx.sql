-- Movimiento de stock en una sola sentencia: InsertStock e InsertStockMov toman la fila viva de la
-- clave con un UPDATE que pone Id_Stock en -1 y deja en @cvtStkCod, @cvtStkCant y @cvtStkComp el
-- código del artículo, la cantidad y el comprobante (asignados en el WHERE de esa misma
-- sentencia, justo antes de este disparador). Acá se retira la fila activa que la fila viva
-- nombra (o, si ya no está activa, la más nueva activa de la clave) con su saldo, se escribe la
-- nueva y la fila viva queda con su saldo y su id. El disparador de Stock no vuelve a escribir
-- StockInx (no podría: es la tabla de esta sentencia): @cvtStkInxMov se lo dice. Cualquier otra
-- escritura de StockInx no toca el diario.
DROP TRIGGER IF EXISTS TrgBeforeUpdateStockInx;
DELIMITER $$
CREATE TRIGGER TrgBeforeUpdateStockInx BEFORE UPDATE ON StockInx FOR EACH ROW
BEGIN
  IF NEW.Id_Stock < 0 THEN
    BEGIN
      -- Una falla no deja la marca puesta para la próxima inserción en Stock de la conexión.
      DECLARE EXIT HANDLER FOR SQLEXCEPTION
      BEGIN
        SET @cvtStkInxMov = NULL;
        RESIGNAL;
      END;
      UPDATE Stock SET Activo = FALSE, Stock = (@cvtStkAntMov := Stock)
       WHERE Id_Stock = OLD.Id_Stock AND Activo = TRUE;
      IF ROW_COUNT() = 0 THEN
        UPDATE Stock SET Activo = FALSE, Stock = (@cvtStkAntMov := Stock)
         WHERE Id_Articulo = OLD.Id_Articulo AND Id_Entidad = OLD.Id_Entidad
           AND Id_Deposito = OLD.Id_Deposito AND Id_Despacho = OLD.Id_Despacho
           AND Id_Lote = OLD.Id_Lote AND Id_Serie = OLD.Id_Serie AND Activo = TRUE
         ORDER BY Id_Stock DESC LIMIT 1;
        IF ROW_COUNT() = 0 THEN
          SET @cvtStkAntMov = 0;
        END IF;
      END IF;
      SET @cvtStkInxMov = TRUE;
      INSERT INTO Stock (Id_Entidad, Id_Articulo, Id_Deposito, Id_Comp, Id_Despacho, Id_Lote,
                         Id_Serie, FechaHora, CodArt, StkAnt, StkComp, Stock, Activo)
      VALUES (OLD.Id_Entidad, OLD.Id_Articulo, OLD.Id_Deposito, @cvtStkComp, OLD.Id_Despacho,
              OLD.Id_Lote, OLD.Id_Serie, CURRENT_TIMESTAMP, @cvtStkCod, @cvtStkAntMov,
              @cvtStkCant, @cvtStkAntMov + @cvtStkCant, TRUE);
      SET NEW.Id_Stock = LAST_INSERT_ID(), NEW.Stock = @cvtStkAntMov + @cvtStkCant;
    END;
  END IF;
END$$
DELIMITER ;
