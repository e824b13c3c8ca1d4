-- Saldo de stock: cada fila nueva del diario deja su saldo en StockInx (una fila activa por clave).
-- UPDATE lee la fila de saldo aunque otra transacción la haya creado después de empezar ésta; si
-- no cambió ninguna (no hay fila, o el saldo es el mismo), la lectura con bloqueo decide si falta.
DROP TRIGGER IF EXISTS TrgAfterInsertStock;
DELIMITER $$
CREATE TRIGGER TrgAfterInsertStock AFTER INSERT ON Stock FOR EACH ROW
BEGIN
  DECLARE vFilas INT DEFAULT 0;
  UPDATE StockInx
     SET Stock = NEW.Stock
   WHERE Estado = 20 AND Id_Articulo = NEW.Id_Articulo AND Id_Entidad = NEW.Id_Entidad
     AND Id_Deposito = NEW.Id_Deposito AND Id_Despacho = NEW.Id_Despacho
     AND Id_Lote = NEW.Id_Lote AND Id_Serie = NEW.Id_Serie;
  IF ROW_COUNT() = 0 THEN
    SELECT COUNT(*) INTO vFilas FROM StockInx AS S
     WHERE S.Estado = 20 AND S.Id_Articulo = NEW.Id_Articulo
       AND S.Id_Entidad = NEW.Id_Entidad AND S.Id_Deposito = NEW.Id_Deposito
       AND S.Id_Despacho = NEW.Id_Despacho AND S.Id_Lote = NEW.Id_Lote
       AND S.Id_Serie = NEW.Id_Serie
     FOR UPDATE;
    IF vFilas = 0 THEN
      INSERT INTO StockInx (Id_Articulo, Id_Entidad, Id_Deposito, Id_Despacho, Id_Lote, Id_Serie,
                            Stock, Estado)
      VALUES (NEW.Id_Articulo, NEW.Id_Entidad, NEW.Id_Deposito, NEW.Id_Despacho, NEW.Id_Lote,
              NEW.Id_Serie, NEW.Stock, 20);
    END IF;
  END IF;
END$$
DELIMITER ;
