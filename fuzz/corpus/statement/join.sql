SELECT a.*, "x", b.[y] FROM main.a AS t JOIN b ON a.id = b.a_id -- c
ORDER BY 1