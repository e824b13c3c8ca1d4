-- Saldo de stock: cada fila nueva del diario deja su saldo y su id en la fila viva de su clave en
-- StockInx (una sola por clave: la clave única). La fila viva se busca por esa clave; si no hay,
-- se crea, y si otra transacción la creó a la vez, la inserción espera esa fila y la actualiza.
-- Una fila que escribe el disparador de StockInx (un movimiento en una sola sentencia, con
-- @cvtStkInxMov puesta) no: ese disparador deja el saldo y el id en la fila viva.
DROP TRIGGER IF EXISTS TrgAfterInsertStock;
DELIMITER $$
CREATE TRIGGER TrgAfterInsertStock AFTER INSERT ON Stock FOR EACH ROW
BEGIN
  IF @cvtStkInxMov THEN
    SET @cvtStkInxMov = NULL;
  ELSE
    UPDATE StockInx
       SET Stock = NEW.Stock, Id_Stock = NEW.Id_Stock
     WHERE Id_Articulo = NEW.Id_Articulo AND Id_Entidad = NEW.Id_Entidad
       AND Id_Deposito = NEW.Id_Deposito AND Id_Despacho = NEW.Id_Despacho
       AND Id_Lote = NEW.Id_Lote AND Id_Serie = NEW.Id_Serie AND Viva = 1;
    IF ROW_COUNT() = 0 THEN
      INSERT INTO StockInx (Id_Articulo, Id_Entidad, Id_Deposito, Id_Despacho, Id_Lote, Id_Serie,
                            Stock, Estado, Id_Stock)
      VALUES (NEW.Id_Articulo, NEW.Id_Entidad, NEW.Id_Deposito, NEW.Id_Despacho, NEW.Id_Lote,
              NEW.Id_Serie, NEW.Stock, 20, NEW.Id_Stock)
      ON DUPLICATE KEY UPDATE Stock = NEW.Stock, Id_Stock = NEW.Id_Stock;
    END IF;
  END IF;
END$$
DELIMITER ;
